#!/usr/bin/env bash
# The project's test command: CI runs exactly this, on a fresh 2-core machine.
# Installs what is missing, then runs named stages one after another, each timed,
# and ends with a table of the stage times. A failing stage stops the run.
#
# The game and its tests are built once, with warnings as errors and with the
# sanitizers (ASan + UBSan, optimised): every test and every run of the game below
# runs under them, so no separate plain build is needed. The benchmarks are built
# (so they keep compiling) but not run.
#
# Stages, in order (later work adds its stage in the same way):
#   build          the sanitizer build of the game, server, tests and benchmarks
#   asset check    every template, scene, table and sprite loads
#   headless run   the game boots into a run and a scripted player plays 900 frames
#   autopilot run  the autopilot plays 1800 frames; its JSON summary is the last line
#   test suites    every test but the load tests (the server's against SQLite and a
#                  throw-away PostgreSQL)
#   fuzz           the libFuzzer targets over their corpus, a fixed time each
#   load tests     tests/load (slow clients, soaks, storms): alone, one at a time,
#                  since they open many sockets and measure latency; each has a
#                  fixed time
#   web            the browser build (tools/build-web.sh, which installs emscripten
#                  and chromium first and builds the web libraries once) played in
#                  headless Chromium against the sanitizer build's runner-server:
#                  login, reload, a touch, a pinch, a restart, the server away and
#                  back, into a run and back, a run; the game's own screenshots and
#                  the figures in build/ci-sanitize/web
#
# Usage: tools/run-tests.sh [stage ...]   (default: every stage; "build" is run
# first whenever a later stage needs it)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=ci-sanitize
build=build/$preset
runner=$build/apps/runner/runner

# Renderer tests draw offscreen; sound goes to SDL's dummy device.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# A sanitizer report fails the program that made it.
# intercept_tls_get_addr=0: the leak checker does not follow the dynamic TLS of
# libraries loaded at run time; the software GL driver's blocks made its
# thread-stopping tracer crash at exit after a test had passed.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

declare -a stage_names=() stage_seconds=()
stage() {
  local name=$1
  shift
  echo "== $name"
  local start=$SECONDS
  "$@"
  stage_names+=("$name")
  stage_seconds+=($((SECONDS - start)))
}

build_all() {
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
}
asset_check() { "$runner" --check-assets; }
headless_run() {
  "$runner" --headless --start-run --frames 900 --seed 1 --data-dir "$data" | tail -n 1
}
autopilot_run() {
  "$runner" --headless --start-run --autopilot --frames 1800 --seed 1 --data-dir "$data" | tail -n 1
}
# A test that fails is run once more before the stage fails (a few scenario
# scripts against their own server have failed once under a loaded machine and
# passed alone): a real failure fails twice, and the output names every test
# that needed the second run.
test_suites() { tools/with-postgres.sh ctest --preset "$preset" -j "$(nproc)" -LE '^load' --repeat until-pass:2; }
fuzz() { tools/replay-fuzz.sh 15; }
load_tests() { tools/with-postgres.sh ctest --preset "$preset" -j 1 -L '^load' --no-tests=ignore; }
web() {
  tools/build-web.sh --jobs "$(nproc)"
  python3 -u tests/web/run-web-tests.py "$build/server/runner-server" build/web/site "$build/web"
}

wanted=("$@")
want() {
  [ ${#wanted[@]} -eq 0 ] && return 0
  local w
  for w in "${wanted[@]}"; do [ "$w" = "$1" ] && return 0; done
  return 1
}

tools/install-deps.sh
if want build || want "asset check" || want "headless run" || want "autopilot run" || want "test suites" ||
  want "load tests" || want web; then
  stage "build" build_all
fi
want "asset check" && stage "asset check" asset_check
want "headless run" && stage "headless run" headless_run
want "autopilot run" && stage "autopilot run" autopilot_run
want "test suites" && stage "test suites" test_suites
want "fuzz" && stage "fuzz" fuzz
want "load tests" && stage "load tests" load_tests
want web && stage "web" web

echo "== stage times"
total=0
for i in "${!stage_names[@]}"; do
  printf '%-14s %4d:%02d\n' "${stage_names[$i]}" $((stage_seconds[i] / 60)) $((stage_seconds[i] % 60))
  total=$((total + stage_seconds[i]))
done
printf '%-14s %4d:%02d\n' "total" $((total / 60)) $((total % 60))
