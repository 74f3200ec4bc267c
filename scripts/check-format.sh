#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ file of the repository does not follow .clang-format.
# `scripts/check-format.sh --fix` rewrites them in place instead.
# The format is that of clang-format 14 (Debian 12's clang-format-14, which
# `scripts/setup.sh format` installs): another version lays some lines out otherwise,
# so the check refuses to run with one, naming what it found.
set -euo pipefail
cd "$(dirname "$0")/.."
expected=14
tool=""
for candidate in clang-format-$expected clang-format; do
  if command -v "$candidate" >/dev/null 2>&1; then
    tool=$candidate
    break
  fi
done
if [ -z "$tool" ]; then
  echo "format check: clang-format $expected is not installed (scripts/setup.sh format installs it)" >&2
  exit 1
fi
found=$("$tool" --version | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')
if [ "$found" != "$expected" ]; then
  echo "format check: expects clang-format $expected, found $("$tool" --version) at $(command -v "$tool")" >&2
  echo "format check: install clang-format-$expected (scripts/setup.sh format) so every machine agrees" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = "--fix" ]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! "$tool" --dry-run -Werror "${files[@]}" 2>"$report"; then
  grep -E '^[^ ].*: (warning|error):' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  echo "format check: run scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "format check: every file follows .clang-format (clang-format $found)"
