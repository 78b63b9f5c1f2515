#!/usr/bin/env bash
# Checks the house style: every C++ file formatted as .clang-format says, and
# no function of the program (app, chart, cli, form, model, regional, report, ui)
# above the cognitive complexity that .clang-tidy allows. Needs build/ (its
# compile_commands.json): run after scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${sources[@]}"
echo "clang-format: ${#sources[@]} files as .clang-format says"
mapfile -t program < <(git ls-files 'app/*.cpp' 'chart/*.cpp' 'cli/*.cpp' 'form/*.cpp' 'model/*.cpp' 'regional/*.cpp' \
    'report/*.cpp' 'ui/*.cpp')
printf '%s\n' "${program[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet --extra-arg=-Wno-unknown-warning-option 2>/dev/null
echo "clang-tidy: ${#program[@]} files within the complexity limit"
