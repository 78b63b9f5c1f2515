#!/usr/bin/env bash
# Builds the Debian packages in build-release/ (cpack -G DEB: tarvel-report,
# tarvel-documents, tarvel) and prints their paths.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
PRESET=release scripts/build.sh >/dev/null
make_deb build-release
