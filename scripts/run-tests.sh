#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every test of a build folder and prints what matters: on a terminal, one line
# of progress; elsewhere (a log), nothing for a test that passed. Then the summary,
# with the whole output of every test that failed.
#   scripts/run-tests.sh BUILD JOBS
set -euo pipefail
args=(--test-dir "$1" --output-on-failure -j "$2")
if [ -t 1 ]; then
  exec ctest "${args[@]}" --progress
fi
ctest "${args[@]}" |
  grep -Ev '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$|^Internal ctest changing into directory|^Test project '
