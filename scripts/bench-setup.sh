#!/usr/bin/env bash
# Installs the Debian packages that only the benchmarks need (the peers Zorvane is
# measured beside), when any is missing. `make bench` runs it; the tests never need it.
set -euo pipefail
exec "$(dirname "$0")/setup.sh" graphicsmagick imagemagick python3-pil
