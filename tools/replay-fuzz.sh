#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one over its corpus for a
# short, bounded time (new inputs go to a scratch folder, not into the tree).
# Usage: tools/replay-fuzz.sh [seconds per target, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}

cmake --preset fuzz >/dev/null
targets=(fuzz_json_record fuzz_template fuzz_server_input fuzz_online_input)
cmake --build --preset fuzz --target "${targets[@]}"

declare -A corpus=(
  [fuzz_json_record]=fuzz/data/corpus
  [fuzz_template]=tests/platform/data_templates/fixtures/assets/Pattern/Test
  [fuzz_server_input]=fuzz/server/corpus
  [fuzz_online_input]=fuzz/online/corpus
)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for t in "${targets[@]}"; do
  exe=$(find build/fuzz -type f -name "$t" -perm -u+x | head -n 1)
  mkdir -p "$scratch/$t"
  echo "fuzz: $t for ${seconds}s over ${corpus[$t]}"
  "$exe" -max_total_time="$seconds" -print_final_stats=0 "$scratch/$t" "${corpus[$t]}" 2>"$scratch/$t.log" || {
    tail -n 40 "$scratch/$t.log"
    echo "fuzz: $t found a failure"
    exit 1
  }
  grep -E "^#[0-9]+ *DONE" "$scratch/$t.log" | tail -n 1 || true
done
