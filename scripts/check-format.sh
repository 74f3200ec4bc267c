#!/usr/bin/env bash
# Fails when a C++ file of the repository does not follow .clang-format.
# `scripts/check-format.sh --fix` rewrites them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/zv-format.$$; then
  grep -E '^[^ ].*: (warning|error):' /tmp/zv-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  rm -f /tmp/zv-format.$$
  echo "format check: run scripts/check-format.sh --fix" >&2
  exit 1
fi
rm -f /tmp/zv-format.$$
echo "format check: every file follows .clang-format"
