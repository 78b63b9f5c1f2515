#!/usr/bin/env bash
# Checks the house style: every C++ file formatted as .clang-format says, and
# no function of the program (answer, app, chart, classwork, cli, form, io,
# model, regional, report, tables, ui) above the cognitive complexity that
# .clang-tidy allows. Needs build/ (its compile_commands.json): run after
# scripts/build.sh.
#   scripts/style.sh web   the page's C++ (web/) within the same limit, read
#                          as Emscripten compiles it (after scripts/setup.sh web)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = web ]; then
    mapfile -t page < <(git ls-files 'web/*.cpp')
    sysroot=$(em-config CACHE)/sysroot
    clang-tidy --quiet "${page[@]}" -- -std=c++20 -I. --target=wasm32-unknown-emscripten -D__EMSCRIPTEN__ \
        -fwasm-exceptions -nostdinc -isystem "$sysroot/include/compat" -isystem "$sysroot/include/c++/v1" \
        -isystem "$(clang -print-resource-dir)/include" -isystem "$sysroot/include" -Wno-unknown-warning-option \
        2>/dev/null
    echo "clang-tidy: ${#page[@]} files of the page within the complexity limit"
    exit 0
fi
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${sources[@]}"
echo "clang-format: ${#sources[@]} files as .clang-format says"
mapfile -t program < <(git ls-files 'answer/*.cpp' 'app/*.cpp' 'chart/*.cpp' 'classwork/*.cpp' 'cli/*.cpp' 'form/*.cpp' \
    'io/*.cpp' 'model/*.cpp' 'regional/*.cpp' 'report/*.cpp' 'tables/*.cpp' 'ui/*.cpp')
printf '%s\n' "${program[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet --extra-arg=-Wno-unknown-warning-option 2>/dev/null
echo "clang-tidy: ${#program[@]} files within the complexity limit"
