#!/usr/bin/env bash
# Load test of runner-server on loopback: starts the server on a free port with
# a fresh database, runs wrk against save, load and now (in that order, so the
# loads find the saved records), prints the figures, stops the server.
#
#   bench/server/run.sh [--backend sqlite|postgres] [--database URL]
#                       [--duration SECONDS] [--connections N] [--wrk-threads N]
#                       [--server PATH] [--users N]
#                       [--baseline PATH] [--rounds N] [--idle N]
#
# --baseline runs a second server binary (an older build) under the same load
# in the same run, alternating with --server for --rounds rounds (default 1),
# so that both meet the same machine. --idle N holds N more connections open
# and silent during the load (a server that has --idle-timeout is given a long
# one and a per-client cap above them, so that they stay open).
#
# --backend postgres takes its database from --database or RUNNER_TEST_PG_URL,
# so it runs as:  tools/with-postgres.sh bench/server/run.sh --backend postgres
# The server binary is --server, RUNNER_SERVER_BIN, or the first
# build/*/server/runner-server of the tree.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)

backend=sqlite
database=""
duration=10
connections=64
wrk_threads=4
server=${RUNNER_SERVER_BIN:-}
user_count=1024
baseline=""
rounds=1
idle=0

while [ $# -gt 0 ]; do
  case "$1" in
    --backend) backend=$2; shift 2 ;;
    --database) database=$2; shift 2 ;;
    --duration) duration=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --wrk-threads) wrk_threads=$2; shift 2 ;;
    --server) server=$2; shift 2 ;;
    --users) user_count=$2; shift 2 ;;
    --baseline) baseline=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

if [ -z "$server" ]; then
  for candidate in "$ROOT"/build/*/server/runner-server; do
    if [ -x "$candidate" ]; then server=$candidate; break; fi
  done
fi
if [ -z "$server" ] || [ ! -x "$server" ]; then
  echo "no runner-server binary found; build it or pass --server" >&2
  exit 2
fi
command -v wrk >/dev/null || { echo "wrk is not installed" >&2; exit 2; }

[ -z "$baseline" ] || [ -x "$baseline" ] || { echo "no baseline binary at $baseline" >&2; exit 2; }
case "$backend" in
  sqlite) ;;
  postgres)
    if [ -z "$database" ] && [ -z "${RUNNER_TEST_PG_URL:-}" ]; then
      echo "--backend postgres needs --database or RUNNER_TEST_PG_URL (see tools/with-postgres.sh)" >&2
      exit 2
    fi
    ;;
  *) echo "unknown backend $backend" >&2; exit 2 ;;
esac

WORK=$(mktemp -d)
server_pid=""
holder_pid=""
stop_server() {
  if [ -n "$holder_pid" ]; then
    kill "$holder_pid" 2>/dev/null || true
    wait "$holder_pid" 2>/dev/null || true
    holder_pid=""
  fi
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
}
cleanup() {
  stop_server
  rm -rf "$WORK"
}
trap cleanup EXIT

salt="BenchSalt-12"
export RUNNER_BENCH_DIR="$HERE"

# One server binary under the whole load: fresh database and users, save, load, now.
bench_one() {
  local label=$1 binary=$2 db
  local -a extra=()
  # Fresh user ids every run, so a reused PostgreSQL database holds no earlier
  # counters for them.
  local run_tag uid pwd
  run_tag=$(od -An -N4 -tx4 /dev/urandom | tr -d ' ')
  local users_file="$WORK/users-$run_tag.txt"
  for i in $(seq 1 "$user_count"); do
    uid="bench${run_tag}u$i"
    pwd=$(printf '%s%s' "$salt" "$uid" | md5sum | cut -d' ' -f1)
    echo "$uid $pwd"
  done >"$users_file"
  export RUNNER_BENCH_USERS="$users_file"

  case "$backend" in
    sqlite) db=${database:-"sqlite:$WORK/bench-$run_tag.db"} ;;
    postgres) db=${database:-${RUNNER_TEST_PG_URL:-}} ;;
  esac
  if [ "$idle" -gt 0 ] && "$binary" --help 2>/dev/null | grep -q -- '--idle-timeout'; then
    # Every client here is 127.0.0.1: room for all of them under one address.
    extra+=(--idle-timeout 3600 --max-connections-per-client $((idle + connections + 16)))
  fi
  "$binary" --port 0 --database "$db" --salt "$salt" --log-level warn --rate-limit 0 \
    --db-pool 32 "${extra[@]}" >"$WORK/server.out" 2>"$WORK/server.err" &
  server_pid=$!
  for _ in $(seq 1 100); do
    grep -q 'listening on' "$WORK/server.out" 2>/dev/null && break
    if ! kill -0 "$server_pid" 2>/dev/null; then cat "$WORK/server.err" >&2; exit 1; fi
    sleep 0.1
  done
  local port
  port=$(sed -n 's/.*listening on http:\/\/[^:]*:\([0-9]*\).*/\1/p' "$WORK/server.out")
  [ -n "$port" ] || { echo "server did not start" >&2; cat "$WORK/server.err" >&2; exit 1; }

  if [ "$idle" -gt 0 ]; then
    # Silent connections held by a shell of their own (bash's /dev/tcp).
    bash -c 'ulimit -n "$(ulimit -Hn)"; n=0
      for _ in $(seq 1 "$2"); do exec {fd}<>"/dev/tcp/127.0.0.1/$1" || break; n=$((n + 1)); done
      echo "$n" >"$3"; exec sleep 100000' _ "$port" "$idle" "$WORK/held" &
    holder_pid=$!
    for _ in $(seq 1 200); do [ -s "$WORK/held" ] && break; sleep 0.05; done
    [ "$(cat "$WORK/held" 2>/dev/null)" = "$idle" ] || echo "       only $(cat "$WORK/held" 2>/dev/null) idle connections opened"
    rm -f "$WORK/held"
    # What the server itself counts, where it does.
    local open
    open=$(exec 3<>"/dev/tcp/127.0.0.1/$port" && printf 'GET /metrics HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n' >&3 &&
      awk '/^runner_connections_open / {print $2}' <&3)
    [ -z "$open" ] || echo "       $label: $open connections open before the load"
  fi

  local endpoint out rps p50 p90 p99 failed socket_errors
  for endpoint in save load now; do
    if ! out=$(wrk -t "$wrk_threads" -c "$connections" -d "${duration}s" --timeout 5s --latency \
      -s "$HERE/$endpoint.lua" "http://127.0.0.1:$port" 2>&1); then
      printf '%-10s %-6s wrk failed: %s\n' "$label" "$endpoint" "$(echo "$out" | tail -1)"
      continue
    fi
    rps=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
    p50=$(echo "$out" | awk '$1 == "50%" {print $2}')
    p90=$(echo "$out" | awk '$1 == "90%" {print $2}')
    p99=$(echo "$out" | awk '$1 == "99%" {print $2}')
    failed=$(echo "$out" | awk '/replies not err 0/ {print $5}')
    socket_errors=$(echo "$out" | awk '/Socket errors/ {print}')
    printf '%-10s %-6s %12s %10s %10s %10s %10s\n' "$label" "$endpoint" "$rps" "$p50" "$p90" "$p99" "$failed"
    [ -z "$socket_errors" ] || echo "                  $socket_errors"
  done
  # The server logs at warn level here: any line is a failure worth a look.
  local problems
  problems=$(grep -c -E ' (warning|error|critical) ' "$WORK/server.err" || true)
  [ "$problems" -eq 0 ] || { echo "$label: $problems warnings and errors logged:"; head -5 "$WORK/server.err"; }
  stop_server
}

echo "runner-server bench: backend $backend, $connections connections, ${duration}s per endpoint," \
  "$idle idle connections, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %-6s %12s %10s %10s %10s %10s\n' server endpoint "requests/s" p50 p90 p99 "not err 0"
for round in $(seq 1 "$rounds"); do
  if [ -z "$baseline" ]; then
    bench_one server "$server"
  elif [ $((round % 2)) -eq 1 ]; then
    bench_one baseline "$baseline"
    bench_one server "$server"
  else
    bench_one server "$server"
    bench_one baseline "$baseline"
  fi
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
