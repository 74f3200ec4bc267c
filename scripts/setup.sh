#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages of the named sets when any of them is missing:
#   run     building and running Zorvane (make run, make install)
#   test    the test stack on top (make test)
#   bench   the peers Zorvane is measured beside, and the X server, terminal and
#           multiplexer it is measured through (make bench)
#   fuzz    clang and its fuzzer runtime (make fuzz, make sanitize)
#   format  the pinned clang-format (make format, CI)
#   deb     what packing and checking the .deb needs (make deb, CI)
# Runs apt-get as root, or through sudo.
#   scripts/setup.sh SET...
set -euo pipefail

packages=()
for set in "$@"; do
  case $set in
    run) packages+=(build-essential cmake ninja-build pkg-config libncurses-dev ncurses-term libchafa-dev
      zlib1g-dev libsdl2-dev libpng-dev libgif-dev nlohmann-json3-dev unifont) ;;
    test) packages+=(googletest libgtest-dev libgmock-dev libvterm-dev libx11-dev xvfb xdotool python3
      python3-pil imagemagick graphicsmagick netpbm strace man-db desktop-file-utils libglib2.0-bin) ;;
    bench) packages+=(libbenchmark-dev graphicsmagick imagemagick python3 python3-pil
      xvfb xterm xfonts-base xdotool libx11-6 libxtst6 tmux) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    format) packages+=(clang-format-14) ;;
    deb) packages+=(file dpkg-dev lintian desktop-file-utils) ;;
    *)
      echo "setup: no set of packages named '$set' (run, test, bench, fuzz, format, deb)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
