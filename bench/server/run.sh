#!/usr/bin/env bash
# Load test of runner-server on loopback: starts the server on a free port with
# a fresh database, runs wrk against save, load and now (in that order, so the
# loads find the saved records), prints the figures, stops the server.
#
#   bench/server/run.sh [--backend sqlite|postgres] [--database URL]
#                       [--duration SECONDS] [--connections N] [--wrk-threads N]
#                       [--server PATH] [--users N]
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

while [ $# -gt 0 ]; do
  case "$1" in
    --backend) backend=$2; shift 2 ;;
    --database) database=$2; shift 2 ;;
    --duration) duration=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --wrk-threads) wrk_threads=$2; shift 2 ;;
    --server) server=$2; shift 2 ;;
    --users) user_count=$2; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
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

WORK=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

case "$backend" in
  sqlite) database=${database:-"sqlite:$WORK/bench.db"} ;;
  postgres)
    database=${database:-${RUNNER_TEST_PG_URL:-}}
    if [ -z "$database" ]; then
      echo "--backend postgres needs --database or RUNNER_TEST_PG_URL (see tools/with-postgres.sh)" >&2
      exit 2
    fi
    ;;
  *) echo "unknown backend $backend" >&2; exit 2 ;;
esac

salt="BenchSalt-12"
# Fresh user ids every run, so a reused PostgreSQL database holds no earlier
# counters for them.
run_tag=$(od -An -N4 -tx4 /dev/urandom | tr -d ' ')
users_file="$WORK/users.txt"
for i in $(seq 1 "$user_count"); do
  uid="bench${run_tag}u$i"
  pwd=$(printf '%s%s' "$salt" "$uid" | md5sum | cut -d' ' -f1)
  echo "$uid $pwd"
done >"$users_file"

"$server" --port 0 --database "$database" --salt "$salt" --log-level warn --rate-limit 0 \
  --db-pool 32 >"$WORK/server.out" 2>"$WORK/server.err" &
server_pid=$!
for _ in $(seq 1 100); do
  grep -q 'listening on' "$WORK/server.out" 2>/dev/null && break
  if ! kill -0 "$server_pid" 2>/dev/null; then cat "$WORK/server.err" >&2; exit 1; fi
  sleep 0.1
done
port=$(sed -n 's/.*listening on http:\/\/[^:]*:\([0-9]*\).*/\1/p' "$WORK/server.out")
[ -n "$port" ] || { echo "server did not start" >&2; cat "$WORK/server.err" >&2; exit 1; }

export RUNNER_BENCH_USERS="$users_file" RUNNER_BENCH_DIR="$HERE"
echo "runner-server bench: backend $backend, $connections connections, ${duration}s per endpoint," \
  "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-6s %12s %10s %10s %10s %10s\n' endpoint "requests/s" p50 p90 p99 "not err 0"
for endpoint in save load now; do
  if ! out=$(wrk -t "$wrk_threads" -c "$connections" -d "${duration}s" --timeout 5s --latency \
    -s "$HERE/$endpoint.lua" "http://127.0.0.1:$port" 2>&1); then
    echo "$endpoint: wrk failed: $(echo "$out" | tail -2)"
    continue
  fi
  rps=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  p50=$(echo "$out" | awk '$1 == "50%" {print $2}')
  p90=$(echo "$out" | awk '$1 == "90%" {print $2}')
  p99=$(echo "$out" | awk '$1 == "99%" {print $2}')
  failed=$(echo "$out" | awk '/replies not err 0/ {print $5}')
  socket_errors=$(echo "$out" | awk '/Socket errors/ {print}')
  printf '%-6s %12s %10s %10s %10s %10s\n' "$endpoint" "$rps" "$p50" "$p90" "$p99" "$failed"
  [ -z "$socket_errors" ] || echo "       $socket_errors"
done
# The server logs at warn level here: any line is a failure worth a look.
problems=$(grep -c -E ' (warning|error|critical) ' "$WORK/server.err" || true)
echo "server warnings and errors logged: $problems"
[ "$problems" -eq 0 ] || head -5 "$WORK/server.err"
