#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `make install` and `make uninstall`.
#   scripts/install.sh BUILD PREFIX     installs the stripped programs and their files
#                                       under PREFIX, and keeps the list of what it put
#                                       there in PREFIX/share/zorvane/installed
#   scripts/install.sh --uninstall PREFIX
#                                       removes exactly what that list names: the files,
#                                       and the folders the install made that are empty
#                                       again; nothing else
# The list is this script's own: CMake's install_manifest.txt is rewritten by every
# install, `make deb`'s included. Runs the file operations through sudo when PREFIX is
# not writable by the user.
set -euo pipefail

list_in() { echo "$1/share/zorvane/installed"; }

# Runs a command as root where the prefix (or the folder it will be made in) is not
# the user's to write.
as_owner() {
  local d=$prefix
  while [ ! -e "$d" ]; do d=$(dirname "$d"); done
  if [ -w "$d" ] || [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ "${1:-}" = "--uninstall" ]; then
  prefix=${2:?usage: install.sh --uninstall PREFIX}
  prefix=$(realpath -m "$prefix")
  list=$(list_in "$prefix")
  if [ ! -f "$list" ]; then
    echo "uninstall: nothing was installed under $prefix by make install ($list is missing)" >&2
    exit 1
  fi
  entries=$(cat "$list")
  # Files and links first, then the folders, deepest first, each only when empty.
  while IFS= read -r entry; do
    case $entry in
      "file "*) as_owner rm -f -- "$prefix/${entry#file }" ;;
    esac
  done <<<"$entries"
  while IFS= read -r entry; do
    case $entry in
      "folder .") as_owner rmdir --ignore-fail-on-non-empty -- "$prefix" ;;
      "folder "*) as_owner rmdir --ignore-fail-on-non-empty -- "$prefix/${entry#folder }" ;;
    esac
  done < <(sort -r <<<"$entries")
  echo "uninstall: removed what make install put under $prefix"
  exit 0
fi

build=${1:?usage: install.sh BUILD PREFIX}
prefix=${2:?usage: install.sh BUILD PREFIX}
prefix=$(realpath -m "$prefix")
list=$(list_in "$prefix")

# What the install will lay out, found by installing into a scratch root first.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" --strip >/dev/null
files=$(cd "$stage$prefix" && find . ! -type d | sed 's|^\./||' | sort)
files=$(printf '%s\n%s\n' "$files" "share/zorvane/installed" | sort -u)

# The folders it will make: those on the way to a file that do not exist yet.
folders=$(
  while IFS= read -r f; do
    d=$(dirname "$f")
    while [ "$d" != "." ]; do
      [ -d "$prefix/$d" ] || echo "$d"
      d=$(dirname "$d")
    done
  done <<<"$files" | sort -u
)
[ -d "$prefix" ] || folders=$(printf '%s\n.' "$folders")

# A list of an earlier install under this prefix keeps the folders it made.
previous=""
[ -f "$list" ] && previous=$(sed -n 's/^folder //p' "$list")

as_owner cmake --install "$build" --prefix "$prefix" --strip >/dev/null
# CMake's own list of that install stays the build folder owner's, not root's.
as_owner chown --reference="$build/CMakeCache.txt" "$build/install_manifest.txt" 2>/dev/null || true
as_owner mkdir -p "$(dirname "$list")"
{
  sed 's/^/file /' <<<"$files"
  printf '%s\n%s\n' "$folders" "$previous" | grep -v '^$' | sort -u | sed 's/^/folder /'
} | as_owner tee "$list.new" >/dev/null
as_owner mv "$list.new" "$list"
echo "install: $(wc -l <<<"$files") files under $prefix (make uninstall PREFIX=$prefix removes them)"
