#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures the build folder only when it must: when it has never been configured,
# when it was made by another generator than Ninja, when packages were installed since
# (scripts/setup.sh's stamps are newer than the last configure), or when one of the
# -DNAME=VALUE settings given differs from its cache. Otherwise it returns at once, so a second
# `make run` does not run CMake (the build itself re-configures when a CMakeLists.txt
# changed). CMake's own lines go to BUILD/configure.log, shown when it fails.
#   scripts/configure.sh BUILD [CMAKE-ARGUMENT...]
set -euo pipefail
build=$1
shift
cache=$build/CMakeCache.txt
fresh=()
needed=no
if [ ! -f "$cache" ]; then
  needed=yes
elif ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  # A folder of an earlier layout: made again, so the build never prints make's
  # directory lines.
  needed=yes
  fresh=(--fresh)
elif [ ! -f "$build/.configured" ] ||
  [ -n "$(find "$build" -maxdepth 1 -name '.setup-*' -newer "$build/.configured")" ]; then
  # Packages were installed since: CMake looks for what it did not find before.
  needed=yes
else
  for arg in "$@"; do
    case $arg in
      -D*=*)
        setting=${arg#-D}
        name=${setting%%=*}
        name=${name%%:*}
        value=${setting#*=}
        grep -qx "$name:[A-Z]*=$value" "$cache" || needed=yes
        ;;
      *) needed=yes ;;
    esac
  done
fi
[ $needed = yes ] || exit 0
mkdir -p "$build"
if ! cmake -S . -B "$build" -G Ninja "${fresh[@]}" "$@" >"$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  exit 1
fi
# The time of this configure, for the stamp test above (the cache's own time cannot
# serve: CMake keeps the file as it was when nothing in it changed, and a newer cache
# makes Ninja configure again).
touch "$build/.configured"
