#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test:
# the test suites (the server's against SQLite and a throw-away PostgreSQL), the
# asset check, a short headless run of the game, and the fuzz targets over their
# corpus. This is the project's test command: CI runs exactly this.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci

# Renderer tests draw offscreen; sound goes to SDL's dummy device.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

echo "== asset check"
build/ci/apps/runner/runner --check-assets

echo "== headless run"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
build/ci/apps/runner/runner --headless --start-run --frames 900 --seed 1 --data-dir "$data" | tail -n 1
echo "== headless autopilot run"
build/ci/apps/runner/runner --headless --start-run --autopilot --frames 1800 --seed 1 --data-dir "$data" | tail -n 1

echo "== fuzz targets"
tools/replay-fuzz.sh 15

# Load tests (tests/load/...: slow clients, soaks, storms) open many sockets and
# measure latency, so they run alone, one after another, after the suites.
echo "== test suites"
tools/with-postgres.sh ctest --preset ci -j "$(nproc)" -LE '^load'

# Last, so that its summary closes the output.
echo "== load tests"
tools/with-postgres.sh ctest --preset ci -j 1 -L '^load' --no-tests=ignore
