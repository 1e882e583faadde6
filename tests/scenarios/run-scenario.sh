#!/usr/bin/env bash
# Plays one scenario script on a fresh data folder: run-scenario.sh RUNNER SCRIPT [runner options...]
set -euo pipefail
runner=$1
script=$2
shift 2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
exec "$runner" --script "$script" --data-dir "$data" "$@"
