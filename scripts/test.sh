#!/usr/bin/env bash
# Sets up, builds and runs every test: the style check (format, complexity),
# the test suites (ctest), then the same
# suites cross-built for arm64 (under qemu-user) and for WebAssembly (under
# node), then the web page in headless Chromium, then the suites built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target for FUZZ_SECONDS (default
# 60), then the package check (which installs and removes the .deb).
# QUICK=1 runs the style check and the test suites only, for a quick loop
# while developing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
scripts/style.sh
ctest --preset default -j"$(nproc)"
if [ "${QUICK:-0}" != 1 ]; then
    scripts/cross.sh arm64
    scripts/cross.sh wasm
    scripts/web-test.sh
    scripts/sanitize.sh
    scripts/fuzz.sh
    scripts/package-check.sh
fi
