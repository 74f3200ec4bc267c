#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes a folder of sample pictures for trying Zorvane out, saying only where.
set -euo pipefail
build=${1:-build}
folder=${2:-demo}
mkdir -p "$folder"
if [ -x "$build/tools/zorvane-samples" ]; then
  if ! log=$("$build/tools/zorvane-samples" "$folder" 2>&1); then
    echo "$log" >&2
    exit 1
  fi
  echo "Sample pictures in $folder/"
fi
