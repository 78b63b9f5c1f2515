#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs every test; the first report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET=asan scripts/build.sh
ctest --preset asan -j"$(nproc)"  # halting on the first report
