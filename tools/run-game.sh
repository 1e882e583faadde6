#!/usr/bin/env bash
# Installs what is missing, builds the game, and runs it. Extra arguments go to
# the game (see --help). Without a display it runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target runner >/dev/null

args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  case " ${args[*]} " in *" --headless "*) ;; *) args=(--headless --frames 900 "${args[@]}") ;; esac
fi
exec build/release/apps/runner/runner "${args[@]}"
