#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang (ASan and UBSan on) and runs each
# for FUZZ_SECONDS (default 60), starting from the seed corpus in
# fuzz/corpus. Any finding fails the run; the input that found it is left
# in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=build-fuzz
PRESET=fuzz scripts/build.sh
mkdir -p "$build/findings"
mapfile -t targets <fuzz/targets.txt
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    cp fuzz/corpus/"$target"/* "$corpus"/
    # Inputs of up to 4 KiB, or of the largest seed's size (a workbook's zip).
    max_len=$(stat -c %s fuzz/corpus/"$target"/* | sort -n | tail -n 1)
    max_len=$((max_len > 4096 ? max_len : 4096))
    echo "fuzz_$target: $seconds s"
    if ! "$build/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
            -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
            >"$build/fuzz_$target.log" 2>&1; then
        tail -n 40 "$build/fuzz_$target.log"
        echo "fuzz_$target: FINDING (input in $build/findings/)" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units' "$build/fuzz_$target.log" | sed "s/^/fuzz_$target /"
done
