#!/usr/bin/env bash
# Runs a command against a throw-away PostgreSQL 15 cluster.
#
#   tools/with-postgres.sh CMD [ARGS...]
#
# Creates a cluster in a fresh temporary folder, starts it listening only on a
# unix socket inside that folder (no TCP port to collide with), creates the
# database "runner_test", exports RUNNER_TEST_PG_URL=postgresql://... for CMD,
# runs CMD, then stops the server and removes the folder, whatever happens.
# Exits with CMD's status.
#
# PostgreSQL refuses to run as root, so when this script runs as root the
# cluster belongs to the unprivileged "postgres" system user (override with
# RUNNER_PG_OS_USER). PG_BIN overrides the folder of the server binaries.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 CMD [ARGS...]" >&2
  exit 2
fi

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
if [ ! -x "$PG_BIN/initdb" ]; then
  echo "with-postgres: no PostgreSQL binaries in $PG_BIN (set PG_BIN)" >&2
  exit 2
fi

# Short base folder: the socket path must stay under the 107-byte limit.
PG_DIR=$(mktemp -d -t runner-pg.XXXXXX)
DATA_DIR="$PG_DIR/data"
SOCK_DIR="$PG_DIR/sock"
LOG_FILE="$PG_DIR/server.log"
DB_NAME=runner_test
DB_USER=runner
PORT=5432 # only names the socket file; nothing listens on TCP

as_owner() { "$@"; }
if [ "$(id -u)" -eq 0 ]; then
  OS_USER=${RUNNER_PG_OS_USER:-postgres}
  if ! id "$OS_USER" >/dev/null 2>&1; then
    echo "with-postgres: running as root needs the unprivileged user '$OS_USER'" >&2
    rm -rf "$PG_DIR"
    exit 2
  fi
  chown "$OS_USER" "$PG_DIR"
  as_owner() { runuser -u "$OS_USER" -- "$@"; }
fi

started=0
cleanup() {
  local status=$?
  if [ "$started" -eq 1 ]; then
    as_owner "$PG_BIN/pg_ctl" -D "$DATA_DIR" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$PG_DIR"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

as_owner mkdir -m 700 "$SOCK_DIR"
# Trust authentication is safe here: the only way in is the socket in a
# folder that only the cluster's owner (and root) can enter.
as_owner "$PG_BIN/initdb" -D "$DATA_DIR" -U "$DB_USER" --auth=trust \
  --encoding=UTF8 --locale=C.UTF-8 >"$PG_DIR/initdb.log" 2>&1 || {
  cat "$PG_DIR/initdb.log" >&2
  exit 1
}
as_owner "$PG_BIN/pg_ctl" -D "$DATA_DIR" -l "$LOG_FILE" -w -t 30 \
  -o "-c listen_addresses='' -c unix_socket_directories='$SOCK_DIR' -p $PORT -c max_connections=400" \
  start >/dev/null || {
  cat "$LOG_FILE" >&2 || true
  exit 1
}
started=1
as_owner "$PG_BIN/createdb" -h "$SOCK_DIR" -p "$PORT" -U "$DB_USER" "$DB_NAME"

# The socket folder goes in the query part, so the URL needs no escaping.
export RUNNER_TEST_PG_URL="postgresql://$DB_USER@/$DB_NAME?host=$SOCK_DIR&port=$PORT"
echo "with-postgres: PostgreSQL ready at $RUNNER_TEST_PG_URL" >&2

set +e
"$@"
status=$?
set -e
exit "$status"
