#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Gives every source file of the repository its licence line, `SPDX-License-Identifier:
# MIT`, as a comment of the file's own kind: the first line, or the second after a
# shebang (or a zsh completion's #compdef line). `scripts/spdx.sh --check` changes
# nothing and fails, naming them, when any file lacks it (CI runs it). The test corpus
# keeps its own terms (tests/corpus/INDEX.md) and the fuzz corpus is data, so neither
# is touched.
set -euo pipefail
cd "$(dirname "$0")/.."
tag="SPDX-License-Identifier: MIT"
check=no
[ "${1:-}" = "--check" ] && check=yes

# The comment leader for a file, or nothing for a file that is not source.
leader() {
  case $1 in
    tests/corpus/* | fuzz/corpus/*) ;;
    *.cpp | *.h | *.c) echo "//" ;;
    *.py | *.sh | *.cmake | */CMakeLists.txt | CMakeLists.txt | Makefile | .ci/run) echo "#" ;;
    *.bash | *.zsh | *.fish | packaging/completions/*) echo "#" ;;
  esac
}

missing=()
while IFS= read -r file; do
  [ -f "$file" ] || continue
  lead=$(leader "$file")
  [ -n "$lead" ] || continue
  line="$lead $tag"
  first=$(head -n 1 "$file")
  if [[ $first == "#!"* || $first == "#compdef"* ]]; then
    [ "$(sed -n 2p "$file")" = "$line" ] && continue
  else
    [ "$first" = "$line" ] && continue
  fi
  missing+=("$file")
  [ $check = yes ] && continue
  if [[ $first == "#!"* || $first == "#compdef"* ]]; then
    sed -i "1a $line" "$file"
  else
    sed -i "1i $line" "$file"
  fi
done < <(git ls-files --cached --others --exclude-standard)

if [ $check = yes ]; then
  if [ ${#missing[@]} -gt 0 ]; then
    printf 'no licence line: %s\n' "${missing[@]}"
    echo "licence check: run scripts/spdx.sh to add them" >&2
    exit 1
  fi
  echo "licence check: every source file has its SPDX line"
elif [ ${#missing[@]} -gt 0 ]; then
  echo "licence lines added to ${#missing[@]} files"
fi
