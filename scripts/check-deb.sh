#!/usr/bin/env bash
# Builds the Debian package and checks it as a user's machine would take it, without
# ever installing it on this machine: its file list, its dependencies (as found from
# the shared libraries the programs use, and as apt would resolve them), then a real
# dpkg installation into a throwaway root, from which the program must answer.
#   scripts/check-deb.sh [build-folder]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$here/$build ;; esac
log=$(mktemp)
trap 'rm -f "$log"' EXIT
make -C "$here" --no-print-directory deb BUILD="$build" JOBS="${JOBS:-$(nproc)}" >"$log" 2>&1 ||
  { cat "$log" >&2; echo "check-deb: make deb failed" >&2; exit 1; }

debs=("$build"/packages/zorvane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "check-deb: expected one package in $build/packages" >&2; exit 1; }
deb=${debs[0]}
echo "check-deb: $(basename "$deb")"

fail() { echo "check-deb: $*" >&2; exit 1; }

# The files and links, nothing else: no test, benchmark or tool among them.
expected=(
  ./usr/bin/zorvane
  ./usr/share/doc/zorvane/README.md
  ./usr/share/man/man1/zorvane.1
)
window=no
if find "$build/src" -name zorvane-window -type f -perm -u+x | grep -q .; then
  window=yes
  expected+=(
    ./usr/bin/zorvane-window
    ./usr/share/applications/zorvane.desktop
    ./usr/share/icons/hicolor/scalable/apps/zorvane.svg
    ./usr/share/man/man1/zorvane-window.1
  )
fi
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
  diff <(echo "$wanted") <(echo "$actual") >&2 || true
  fail "the package's file list differs from the expected one (< expected, > packed)"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libncursesw6 libchafa0; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
if [ $window = yes ]; then
  for dep in libsdl2 unifont; do
    grep -q "\b$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
  done
fi
echo "check-deb: Depends: $depends"

# apt resolves the package and its dependencies (a simulation: nothing is installed).
apt-get -s -qq install "$deb" >/dev/null 2>&1 || { apt-get -s install "$deb" >&2 || true; fail "apt cannot resolve the package"; }

root=$(mktemp -d)
trap 'rm -rf "$root" "$log"' EXIT
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The dependencies are those of this machine's libraries, checked above; the throwaway
# root holds only the package.
dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless \
  --log=/dev/null -i "$deb" >"$log" 2>&1 || { cat "$log" >&2; fail "dpkg cannot install the package"; }
version=$("$root/usr/bin/zorvane" --version)
[ "$version" = "zorvane $(dpkg-deb -f "$deb" Version)" ] || fail "unexpected --version answer: $version"
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' zorvane)" = "install ok installed" ] ||
  fail "dpkg does not list the package as installed in the throwaway root"
if [ $window = yes ]; then
  [ -L "$root/usr/share/man/man1/zorvane-window.1" ] || fail "zorvane-window.1 is not a link to the page"
fi
echo "check-deb: installed into a throwaway root; it answers: $version"
