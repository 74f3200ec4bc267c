#!/usr/bin/env bash
# Installs the Debian packages Zorvane needs to build, run and test, when any is missing;
# or, given package names, those instead (scripts/bench-setup.sh). Runs apt-get as root,
# or through sudo.
set -euo pipefail

packages=("$@")
[ ${#packages[@]} -gt 0 ] || packages=(
  build-essential cmake pkg-config clang clang-format libclang-rt-14-dev
  libncurses-dev ncurses-term libchafa-dev zlib1g-dev libsdl2-dev libx11-dev unifont
  googletest libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev libpng-dev nlohmann-json3-dev
  tmux xvfb xdotool x11-utils imagemagick python3 python3-pil
  man-db desktop-file-utils libglib2.0-bin file strace
)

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
