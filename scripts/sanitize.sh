#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs every test; the first report fails the run.
# Optimized as the sanitizers' own guides advise (-O1), with line tables
# only (-g1): the reports' stacks keep their files and lines, and the build
# takes half the time that -O2 -g takes.
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET=asan scripts/build.sh "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
ctest --preset asan -j"$(nproc)"  # halting on the first report
