#!/usr/bin/env bash
# Installs what is missing, builds the game and its server, and runs the game
# against its own server: runner-server is started on a free loopback port with
# its data in the game's data folder ("server/" there), the game is pointed at
# it, and the server is stopped when the game ends. With --server URL (or
# RUNNER_SERVER_URL set) the game talks to that server instead and none is
# started. Extra arguments go to the game (see --help). Without a display it
# runs headless.
#
# tools/run-game.sh --web [PORT] builds the browser version (tools/build-web.sh)
# and serves it with the game server on every address of this machine (port 8080
# unless given), printing the addresses to open in a phone's browser on the same
# network; the server's data goes to the game's data folder ("server-web/").
# Ctrl-C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset release >/dev/null

if [ "${1:-}" = "--web" ]; then
  port=${2:-8080}
  tools/build-web.sh
  cmake --build --preset release --target runner-server >/dev/null
  server_dir="${XDG_DATA_HOME:-$HOME/.local/share}/runner/server-web"
  mkdir -p "$server_dir"
  echo "run-game: open the game in a browser on this network at:"
  for ip in $(hostname -I 2>/dev/null) 127.0.0.1; do
    case $ip in *:*) ;; *) echo "    http://$ip:$port/" ;; esac
  done
  echo "run-game: (Ctrl-C stops the server; its log is $server_dir/runner-server.log)"
  # Listening on every address is what lets a phone reach it: anyone on the network can.
  exec build/release/server/runner-server --listen 0.0.0.0 --port "$port" --data-dir "$server_dir" \
    --log-file "$server_dir/runner-server.log" --web-root build/web/site
fi

args=("$@")
remote="${RUNNER_SERVER_URL:-}"
data_dir=""
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    --server) remote="${args[i + 1]:-}" ;;
    --server=*) remote="${args[i]#--server=}" ;;
    --data-dir) data_dir="${args[i + 1]:-}" ;;
    --data-dir=*) data_dir="${args[i]#--data-dir=}" ;;
  esac
done

targets=(runner)
if [ -z "$remote" ]; then targets+=(runner-server); fi
cmake --build --preset release --target "${targets[@]}" >/dev/null

# Without a display the game plays its headless demo: a fresh device (its own
# temporary data folder unless --data-dir is given) accepts the agreement, gets
# a new id from the server, loads the park and goes into a run that the
# autopilot plays for half a minute; the script's last line is the state after it.
demo=""
demo_dir=""
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  case " ${args[*]} " in
    *" --headless "*) ;;
    *)
      demo=tests/scenarios/login/login_into_run.txt
      if [ -z "$data_dir" ]; then
        demo_dir="$(mktemp -d)"
        data_dir="$demo_dir"
        args=(--data-dir "$data_dir" "${args[@]}")
      fi
      args=(--headless --script "$demo" "${args[@]}")
      ;;
  esac
fi
remove_demo_dir() {
  if [ -n "$demo_dir" ]; then rm -rf "$demo_dir"; fi
}
trap remove_demo_dir EXIT

if [ -z "$remote" ]; then
  data_dir="${data_dir:-${XDG_DATA_HOME:-$HOME/.local/share}/runner}"
  server_dir="$data_dir/server"
  mkdir -p "$server_dir"
  server_out="$(mktemp)"
  # The server's first line on standard output names its address; its log goes to its file.
  build/release/server/runner-server --listen 127.0.0.1 --port 0 --data-dir "$server_dir" \
    --log-file "$server_dir/runner-server.log" >"$server_out" 2>/dev/null &
  server_pid=$!
  stop_server() {
    if kill -0 "$server_pid" 2>/dev/null; then
      kill -TERM "$server_pid" 2>/dev/null || true
      wait "$server_pid" 2>/dev/null || true
    fi
    rm -f "$server_out"
  }
  trap 'stop_server; remove_demo_dir' EXIT
  trap 'exit 130' INT TERM

  url=""
  for _ in $(seq 100); do
    url="$(sed -n 's/^runner-server listening on \(http:[^ ]*\).*/\1/p' "$server_out" | head -n 1)"
    if [ -n "$url" ]; then break; fi
    if ! kill -0 "$server_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ -z "$url" ]; then
    echo "run-game: runner-server did not start; see $server_dir/runner-server.log" >&2
    exit 1
  fi
  echo "run-game: game server at $url (data in $server_dir)"
  args=(--server "$url" "${args[@]}")
fi

status=0
if [ -z "$demo" ]; then
  build/release/apps/runner/runner "${args[@]}" || status=$?
  exit "$status"
fi
echo "run-game: no display: the headless demo ($demo)"
out="$(mktemp)"
build/release/apps/runner/runner "${args[@]}" | tee "$out" || status=$?
state="$(grep '^{"' "$out" | tail -n 1 || true)"
rm -f "$out"
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" <<<"$state" | tr -d '"'; }
whole() { LC_ALL=C printf '%.0f' "$(field "$1")"; }
if [ "$status" -eq 0 ] && [ -n "$state" ]; then
  echo "run-game: the demo accepted the agreement, logged in as the new player $(field UserID)," \
    "loaded the park and played a run with the autopilot: $(whole distance) m, gold $(field gold)," \
    "score $(whole score), life $(whole life)."
else
  echo "run-game: the headless demo failed (exit $status); the end of the game's log:" >&2
  tail -n 20 "$data_dir/runner.log" >&2 || true
fi
exit "$status"
