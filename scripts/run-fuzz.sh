#!/usr/bin/env bash
# Runs each decoder's fuzz target for a while, starting from the conformance corpus.
# A crash, a sanitizer report or a leak ends the run with a failure and leaves the
# input that caused it in the build folder.
#   scripts/run-fuzz.sh <build-folder> [seconds-per-target]
set -euo pipefail
build=$1
seconds=${2:-20}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/bmp" "$work/tga" "$work/grab"
find "$here/tests/corpus" -iname '*.bmp' -exec cp {} "$work/bmp/" \;
find "$here/tests/corpus" -iname '*.tga' -exec cp {} "$work/tga/" \;

for target in bmp tga grab; do
  echo "fuzz_$target: $seconds s"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=70000 -seed=1 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz/crash-$target-" "$work/$target" \
    >"$build/fuzz/fuzz_$target.log" 2>&1 || { tail -n 40 "$build/fuzz/fuzz_$target.log"; exit 1; }
  grep -E '^stat::number_of_executed_units' "$build/fuzz/fuzz_$target.log" || true
done
