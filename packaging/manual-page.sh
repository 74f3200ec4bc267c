#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes the installed manual page: docs/zorvane.1 with the program's version in its
# title line, compressed as Debian's policy asks (gzip -9, no name or time inside).
#   manual-page.sh SOURCE VERSION OUTPUT.gz
set -eu
sed "1s/^\(\.TH ZORVANE 1 [^ ]*\) Zorvane /\1 \"Zorvane $2\" /" "$1" | gzip -9n >"$3.new"
mv "$3.new" "$3"
