#!/usr/bin/env bash
# Builds the Debian package in build-release/ (cpack -G DEB) and prints its
# path.
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET=release scripts/build.sh >/dev/null
(cd build-release && rm -f tarvel_*.deb && cpack -G DEB >/dev/null)
ls "$PWD"/build-release/tarvel_*.deb
