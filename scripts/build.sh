#!/usr/bin/env bash
# Configures and builds Tarvel with a CMake preset (PRESET, default
# "default": build/; "release": build-release/; see CMakePresets.json).
#   scripts/build.sh [-DNAME=VALUE ...]   cache settings added to the preset's
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${PRESET:-default}
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
