#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs each decoder's fuzz target on several cores (libFuzzer's fork mode), starting
# from its kept corpus (fuzz/corpus/<target>/) and the conformance pictures, then
# minimises what it found and keeps it as the corpus for the next run. A crash, a
# sanitizer report, a leak, a timeout or running out of memory ends the run with a
# failure and leaves the input that caused it in the build folder.
#   [FUZZ_TARGETS="bmp tga pcx grab png gif"] scripts/run-fuzz.sh <build-folder> [seconds-per-target] [jobs]
set -euo pipefail
build=$1
seconds=${2:-120}
jobs=${3:-$(nproc)}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stats=$build/fuzz/stats.txt
: >"$stats"

for target in ${FUZZ_TARGETS:-bmp tga pcx grab png gif}; do
  kept=$here/fuzz/corpus/$target
  mkdir -p "$kept" "$work/$target/run" "$work/$target/seeds" "$work/$target/min"
  # The conformance pictures seed the run but are not copied into the kept corpus:
  # they are in the repository already and are always seeds again.
  case $target in
    bmp | tga | pcx | png | gif) find "$here/tests/corpus" -iname "*.$target" -exec cp {} "$work/$target/seeds/" \; ;;
  esac
  cp "$work/$target/seeds/." "$work/$target/run/" -r
  cp "$kept/." "$work/$target/run/" -r
  log=$build/fuzz/fuzz_$target.log
  echo "fuzz_$target: $seconds s on $jobs jobs, from $(ls "$kept" | wc -l) kept inputs"
  "$build/fuzz/fuzz_$target" -fork="$jobs" -max_total_time="$seconds" -max_len=70000 -timeout=10 \
    -rss_limit_mb=2048 -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 \
    -artifact_prefix="$build/fuzz/crash-$target-" "$work/$target/run" >"$log" 2>&1 ||
    { tail -n 40 "$log"; echo "fuzz_$target found a fault; the input is $build/fuzz/crash-$target-*"; exit 1; }
  last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1)
  executions=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  coverage=$(sed -E 's/.* cov: ([0-9]+) .*/\1/' <<<"$last")
  features=$(sed -E 's/.* ft: ([0-9]+) .*/\1/' <<<"$last")

  # Minimise: the seeds first, so that only inputs adding to what they reach are kept.
  cp "$work/$target/seeds/." "$work/$target/min/" -r
  "$build/fuzz/fuzz_$target" -merge=1 -max_len=70000 "$work/$target/min" "$work/$target/run" \
    >"$build/fuzz/merge_$target.log" 2>&1 || { tail -n 20 "$build/fuzz/merge_$target.log"; exit 1; }
  (cd "$work/$target/seeds" && find . -type f -exec rm -f "$work/$target/min/{}" \;)
  rm -rf "$kept" && mkdir -p "$kept" && cp "$work/$target/min/." "$kept/" -r
  size=$(du -sk "$kept" | cut -f1)
  line="fuzz_$target: $executions executions in $seconds s on $jobs jobs, $coverage edges ($features features), corpus $(ls "$kept" | wc -l) inputs, $size KiB"
  echo "$line"
  echo "$line" >>"$stats"
done
