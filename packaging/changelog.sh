#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes NEWS.md as the packages' changelog, in the layout dpkg and lintian read: one
# entry per "## VERSION (YYYY-MM-DD)" section with its items, compressed with gzip -9n.
#   changelog.sh NEWS.md "NAME <ADDRESS>" OUTPUT.gz
set -eu
news=$1 maintainer=$2 out=$3
{
  version="" date=""
  close() {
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
      "- "*) [ -n "$version" ] && printf '  * %s\n' "${line#- }" ;;
      "  "*) [ -n "$version" ] && printf '    %s\n' "${line#  }" ;;
    esac
  done <"$news"
  close
} | gzip -9n >"$out.new"
mv "$out.new" "$out"
