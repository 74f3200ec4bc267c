#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders packaging/zorvane.svg as the PNG icons the window package installs under
# hicolor (packaging/icons/zorvane-SIZE.png). They are kept in the repository, so a
# build needs no SVG renderer; run this after changing the SVG (it needs rsvg-convert,
# Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../packaging"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" zorvane.svg -o "icons/zorvane-$size.png"
done
echo "icons rendered: packaging/icons/"
