#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages and checks them as Debian and a user's machine would take
# them, without ever installing them on this machine: each package's file list, its
# dependencies (as found from the shared libraries the programs use, and as apt would
# resolve them), lintian --pedantic with no error and no warning, the same bytes from
# a second build in another folder, then a real dpkg installation into a throwaway
# root, from which the program must answer.
#   scripts/check-deb.sh [build-folder]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$here/$build ;; esac
jobs=${JOBS:-$(nproc)}
log=$(mktemp)
root=$(mktemp -d)
trap 'rm -rf "$log" "$root"' EXIT
fail() { echo "check-deb: $*" >&2; exit 1; }

SOURCE_DATE_EPOCH=$(git -C "$here" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
make -C "$here" --no-print-directory deb BUILD="$build" JOBS="$jobs" >"$log" 2>&1 ||
  { cat "$log" >&2; fail "make deb failed"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
terminal=$build/packages/zorvane_${version}_amd64.deb
window=$build/packages/zorvane-window_${version}_amd64.deb
for deb in "$terminal" "$window"; do [ -f "$deb" ] || fail "no $(basename "$deb") in $build/packages"; done
[ "$(ls "$build/packages"/*.deb | wc -l)" -eq 2 ] || fail "expected exactly two packages in $build/packages"

# The files and links of each, nothing else: no test, benchmark or tool among them.
check_files() {
  local deb=$1
  shift
  local actual wanted
  actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
  wanted=$(printf '%s\n' "$@" | sort)
  if [ "$actual" != "$wanted" ]; then
    diff <(echo "$wanted") <(echo "$actual") >&2 || true
    fail "$(basename "$deb"): the file list differs from the expected one (< expected, > packed)"
  fi
}
check_files "$terminal" \
  ./usr/bin/zorvane \
  ./usr/share/bash-completion/completions/zorvane \
  ./usr/share/doc/zorvane/README.md \
  ./usr/share/doc/zorvane/changelog.gz \
  ./usr/share/doc/zorvane/copyright \
  ./usr/share/fish/vendor_completions.d/zorvane.fish \
  ./usr/share/man/man1/zorvane.1.gz \
  ./usr/share/zsh/vendor-completions/_zorvane
icons=()
for size in 16 32 48 64 128 256; do icons+=("./usr/share/icons/hicolor/${size}x${size}/apps/zorvane.png"); done
check_files "$window" \
  ./usr/bin/zorvane-window \
  ./usr/share/applications/zorvane.desktop \
  ./usr/share/doc/zorvane-window/changelog.gz \
  ./usr/share/doc/zorvane-window/copyright \
  ./usr/share/icons/hicolor/scalable/apps/zorvane.svg \
  "${icons[@]}" \
  ./usr/share/man/man1/zorvane-window.1.gz

# The terminal program carries no window libraries; the window program needs the
# terminal package of its own version, SDL and the font.
depends=$(dpkg-deb -f "$terminal" Depends)
for lib in libc6 libncursesw6 libchafa0; do
  grep -q "\b$lib\b" <<<"$depends" || fail "zorvane: Depends lacks $lib: $depends"
done
for dep in libsdl2 unifont; do
  ! grep -q "\b$dep" <<<"$depends" || fail "zorvane: Depends has $dep: $depends"
done
echo "check-deb: zorvane Depends: $depends"
depends=$(dpkg-deb -f "$window" Depends)
for dep in "zorvane (= $version)" libsdl2 unifont; do
  grep -qF "$dep" <<<"$depends" || fail "zorvane-window: Depends lacks $dep: $depends"
done
echo "check-deb: zorvane-window Depends: $depends"

# Debian's own checks, pedantic ones included: any error or warning fails. Info tags
# are shown; each one that is expected is named with its reason in
# packaging/lintian-expected.txt, and any other fails too.
lintian --pedantic --display-info --tag-display-limit 0 "$terminal" "$window" >"$log" 2>&1 || true
grep -v '^running with root privileges' "$log" || true
if grep -q '^[EW]: ' "$log"; then fail "lintian reports errors or warnings"; fi
unexpected=$(grep '^[IPX]: ' "$log" | awk '{print $3}' | sort -u |
  grep -vxF -f <(sed -n 's/^\([a-z0-9-]*\) .*/\1/p' "$here/packaging/lintian-expected.txt") || true)
[ -z "$unexpected" ] || fail "lintian tags not justified in packaging/lintian-expected.txt: $unexpected"
echo "check-deb: lintian --pedantic: no error, no warning"

# Reproducible: a second build from the same sources in another folder packs the same
# bytes.
again=$build-again
rm -rf "$again"
make -C "$here" --no-print-directory deb BUILD="$again" JOBS="$jobs" CMAKE_FLAGS="-DZV_TESTS=OFF -DZV_BENCH=OFF" \
  >"$log" 2>&1 || { cat "$log" >&2; fail "the second make deb failed"; }
for deb in "$terminal" "$window"; do
  cmp "$deb" "$again/packages/$(basename "$deb")" ||
    fail "$(basename "$deb") differs between two builds of the same sources"
done
rm -rf "$again"
echo "check-deb: two builds in two folders give the same bytes"

# apt resolves the packages and their dependencies (a simulation: nothing is installed).
apt-get -s -qq install "$terminal" "$window" >/dev/null 2>&1 ||
  { apt-get -s install "$terminal" "$window" >&2 || true; fail "apt cannot resolve the packages"; }

mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The dependencies are those of this machine's libraries, checked above; the throwaway
# root holds only the packages.
dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless \
  --log=/dev/null -i "$terminal" "$window" >"$log" 2>&1 || { cat "$log" >&2; fail "dpkg cannot install the packages"; }
answer=$("$root/usr/bin/zorvane" --version)
[ "$answer" = "zorvane $version" ] || fail "unexpected --version answer: $answer"
for package in zorvane zorvane-window; do
  [ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' $package)" = "install ok installed" ] ||
    fail "dpkg does not list $package as installed in the throwaway root"
done
[ -L "$root/usr/share/man/man1/zorvane-window.1.gz" ] || fail "zorvane-window.1.gz is not a link to the page"
echo "check-deb: installed into a throwaway root; it answers: $answer"
