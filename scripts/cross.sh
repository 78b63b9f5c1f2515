#!/usr/bin/env bash
# Builds Tarvel for another target and runs its tests there:
#   scripts/cross.sh arm64   cross-built with Debian's aarch64 compiler and
#                            multiarch libraries into build-arm64/, tests run
#                            under qemu-user; tarvel-report must print what the
#                            x86-64 build prints on tools/report-cases.sh;
#                            also the arm64 packages in build-arm64/
#                            (tarvel-report, tarvel-documents, tarvel)
#   scripts/cross.sh wasm    the Qt-free libraries and their tests built with
#                            Debian's emscripten into build-wasm/, run by node
# Installs what is missing with apt-get first (through sudo when not root).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
target=${1:-}
[ "$target" = arm64 ] || [ "$target" = wasm ] || { echo "usage: $0 arm64|wasm" >&2; exit 2; }
# The host's tools (and, for arm64, the host build to compare with) and the
# target's.
scripts/setup.sh "$([ "$target" = wasm ] && echo web || echo arm64)"
jobs=$(nproc)
case "$target" in
arm64)
    build=build-arm64
    # Without GCC's note that passing a pair of doubles changed in GCC 10.1:
    # every object here is built by the one compiler.
    PRESET=arm64 scripts/build.sh -DCMAKE_CXX_FLAGS=-Wno-psabi
    # Every suite, the window's offscreen too, under qemu-aarch64.
    ctest --preset arm64 -j"$jobs"

    # The same digits as the host build, byte for byte.
    scripts/build.sh >/dev/null  # the host's
    # Under a comma locale and under a point locale.
    { tools/report-cases.sh build/cli/tarvel-report
      tools/report-cases.sh -p build/cli/tarvel-report; } >"$build/report-cases.host"
    { tools/report-cases.sh qemu-aarch64 "$build/cli/tarvel-report"
      tools/report-cases.sh -p qemu-aarch64 "$build/cli/tarvel-report"; } >"$build/report-cases.arm64"
    if ! diff -u "$build/report-cases.host" "$build/report-cases.arm64" >&2; then
        echo "arm64: tarvel-report prints something else than the host build" >&2
        exit 1
    fi
    echo "arm64: tarvel-report prints what the host build prints, on $(grep -c '^== ' "$build/report-cases.host") calls"
    make_deb "$build"
    ;;
wasm)
    # Emscripten and node, and what the page's build uses (the WebAssembly
    # build makes the page too: fonttools, pngquant).
    # The preset gives node the path of Debian's node modules (acorn, for
    # emscripten's optimizer) and runs the tests with node's fetch off, which
    # cannot load the module by its file path.
    PRESET=wasm scripts/build.sh
    ctest --preset wasm -j"$jobs"
    ;;
esac
