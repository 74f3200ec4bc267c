#!/usr/bin/env bash
# Writes a folder of sample pictures for trying Zorvane out.
set -euo pipefail
build=${1:-build}
folder=${2:-demo}
mkdir -p "$folder"
if [ -x "$build/tools/zorvane-samples" ]; then
  "$build/tools/zorvane-samples" "$folder"
fi
