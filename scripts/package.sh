#!/usr/bin/env bash
# Builds the Debian package in build-release/ (cpack -G DEB) and prints its
# path.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
PRESET=release scripts/build.sh >/dev/null
make_deb build-release
