#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes NEWS.md as the packages' changelog, in the layout dpkg and lintian read: one
# entry per "## VERSION (YYYY-MM-DD)" section with its items, compressed with gzip -9n.
#   changelog.sh NEWS.md "NAME <ADDRESS>" OUTPUT.gz
set -eu
news=$1 maintainer=$2 out=$3
{
  version="" date="" item=""
  # An item, wrapped within the 80 columns a changelog line may take.
  put_item() {
    [ -n "$item" ] || return 0
    printf '%s\n' "$item" | fold -s -w 74 | sed 's/ *$//; 1s/^/  * /; 2,$s/^/    /'
    item=""
  }
  close() {
    put_item
    [ -n "$version" ] || return 0
    printf '\n -- %s  %s\n' "$maintainer" "$(LC_ALL=C date -u -R -d "$date")"
  }
  while IFS= read -r line; do
    case $line in
      "## "*)
        close
        [ -n "$version" ] && echo
        version=${line#\#\# }
        date=${version#*(}
        date=${date%)*}
        version=${version%% *}
        printf 'zorvane (%s) unstable; urgency=medium\n\n' "$version"
        ;;
      "- "*)
        put_item
        item=${line#- }
        ;;
      "  "*) [ -n "$item" ] && item="$item ${line#  }" ;;
    esac
  done <"$news"
  close
} | gzip -9n >"$out.new"
mv "$out.new" "$out"
