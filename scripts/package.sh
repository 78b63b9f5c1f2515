#!/usr/bin/env bash
# Builds the Debian packages in build-release/ (cpack -G DEB: tarvel-report,
# tarvel-documents, tarvel) and prints their paths. The tests are not built
# there (the test command runs them in its own builds): the package's build
# is the programs' alone.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
PRESET=release scripts/build.sh -DBUILD_TESTING=OFF >/dev/null
make_deb build-release
