#!/usr/bin/env bash
# Sets up, builds and runs every test: the style check (format, complexity),
# the test suites (ctest), then the same
# suites cross-built for arm64 (under qemu-user) and for WebAssembly (under
# node), then the web page in headless Chromium, then the suites built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target for FUZZ_SECONDS (default
# 60), then the package check (which installs and removes the .deb).
# Everything any phase installs is installed first, in one apt-get call, and
# sudo's password is asked once, at the start (scripts/lib.sh: keep_root).
# Prints each phase's time at the end.
# QUICK=1 runs the style check and the test suites only, for a quick loop
# while developing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
phase_times=()
# Runs a phase and records its time.
phase() {
    local name=$1 start
    shift
    start=$(date +%s)
    "$@"
    local seconds=$(($(date +%s) - start))
    phase_times+=("$(printf '%-14s %3d min %02d s' "$name" $((seconds / 60)) $((seconds % 60)))")
}
if [ "${QUICK:-0}" = 1 ]; then
    phase setup scripts/setup.sh
else
    keep_root "installs what the tests need and, at the end, installs and removes the Debian package"
    phase setup scripts/setup.sh all
fi
phase build scripts/build.sh
phase style scripts/style.sh
phase tests ctest --preset default -j"$(nproc)"
if [ "${QUICK:-0}" != 1 ]; then
    phase arm64 scripts/cross.sh arm64
    phase wasm scripts/cross.sh wasm
    phase browser scripts/web-test.sh
    phase sanitizers scripts/sanitize.sh
    phase fuzzing scripts/fuzz.sh
    phase package scripts/package-check.sh
fi
echo "== all passed on $(nproc) cores; each phase's time:"
printf '%s\n' "${phase_times[@]}"
