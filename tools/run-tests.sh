#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
# This is the project's test command: CI runs exactly this.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci

jobs=$(nproc)
if [ -x tools/with-postgres.sh ]; then
  tools/with-postgres.sh ctest --preset ci -j "$jobs"
else
  ctest --preset ci -j "$jobs"
fi
