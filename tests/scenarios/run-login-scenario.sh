#!/usr/bin/env bash
# Plays one login scenario script against a runner-server of its own, on a free
# loopback port, with fresh data folders for both:
#   run-login-scenario.sh RUNNER SERVER SCRIPT [runner options...]
# A line "# server: OPTIONS" in the script passes OPTIONS to the server ("none":
# no server, the game points at a port nothing listens on); with
# the line "# expect: record" the player the script ends with (the UserID of
# its last "state" line) must have a record on the server afterwards. A line
# "# options: OPTIONS" adds OPTIONS to the game's (--fixed-dt 1 plays an hour
# in 3600 frames).
set -euo pipefail
runner=$1
server=$2
script=$3
shift 3
work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data" "$work/server"

read -r -a server_opts <<<"$(sed -n 's/^# server: //p' "$script" | head -n 1)"
read -r -a game_opts <<<"$(sed -n 's/^# options: //p' "$script" | head -n 1)"
set -- ${game_opts[@]+"${game_opts[@]}"} "$@"
if [ "${server_opts[0]:-}" = "none" ]; then
  # No server at all: a loopback port nothing listens on (1 is reserved).
  status=0
  "$runner" --script "$script" --data-dir "$work/data" --server "http://127.0.0.1:1" "$@" || status=$?
  exit "$status"
fi
# The file is there before the server starts: the loop below reads it at once.
: >"$work/server.out"
"$server" --listen 127.0.0.1 --port 0 --data-dir "$work/server" --log-level warn \
  ${server_opts[@]+"${server_opts[@]}"} >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
url=""
for _ in $(seq 100); do
  url=$(sed -n 's/^runner-server listening on \(http:[^ ]*\).*/\1/p' "$work/server.out" | head -n 1)
  if [ -n "$url" ] || ! kill -0 "$server_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$url" ]; then
  echo "run-login-scenario: runner-server did not start" >&2
  cat "$work/server.err" >&2
  exit 1
fi

status=0
"$runner" --script "$script" --data-dir "$work/data" --server "$url" "$@" | tee "$work/game.out" || status=$?
if [ "$status" -ne 0 ]; then exit "$status"; fi

if grep -q '^# expect: record' "$script"; then
  uid=$(grep '^{"' "$work/game.out" | tail -n 1 | sed -n 's/.*"UserID":"\([^"]*\)".*/\1/p')
  if [ -z "$uid" ]; then
    echo "run-login-scenario: the script's last state line names no UserID" >&2
    exit 1
  fi
  reply=$(curl -s --max-time 10 --data-urlencode "uid=$uid" "$url/runner/load.php")
  case "$reply" in
    '{"err":0,'*) echo "run-login-scenario: the server holds the record of $uid" ;;
    *) echo "run-login-scenario: no record of $uid on the server: $reply" >&2; exit 1 ;;
  esac
fi
