#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang (ASan and UBSan on) and runs each
# for FUZZ_SECONDS (default 60), starting from the seed corpus in
# fuzz/corpus and what earlier runs found, as many targets at a time as
# there are cores (FUZZ_JOBS), each on a core of its own for its whole time.
# Any finding fails the run; the input that found it is left in
# build-fuzz/findings/.
# A target whose program (its code and every library it links, byte for
# byte) and seed corpus are those of a clean run as long as this one is not
# run again: a stamp in build-fuzz/stamps/ keeps that run's hash.
# FUZZ_AGAIN=1 runs every target anyway.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
build=build-fuzz
PRESET=fuzz scripts/build.sh
mkdir -p "$build/findings" "$build/stamps"
mapfile -t targets <fuzz/targets.txt

# What a clean run of a target stands for: its program, its seeds, its time.
run_key() {
    { sha256sum "$build/fuzz/fuzz_$1" fuzz/corpus/"$1"/* | cut -d' ' -f1; echo "$seconds s"; } | sha256sum | cut -d' ' -f1
}

# Fuzzes one target; its result in $build/fuzz_TARGET.status.
fuzz_one() {
    local target=$1 key=$2 corpus="$build/corpus/$1" log="$build/fuzz_$1.log"
    mkdir -p "$corpus"
    cp fuzz/corpus/"$target"/* "$corpus"/
    # Inputs of up to 4 KiB, or of the largest seed's size (a workbook's zip).
    local max_len
    max_len=$(stat -c %s fuzz/corpus/"$target"/* | sort -n | tail -n 1)
    max_len=$((max_len > 4096 ? max_len : 4096))
    if "$build/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
            -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$build/findings/$target-" >"$log" 2>&1; then
        echo "$key" >"$build/stamps/$target"
        echo "fuzz_$target: $seconds s, $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") inputs, no finding"
        echo 0 >"$build/fuzz_$target.status"
    else
        rm -f "$build/stamps/$target"
        tail -n 40 "$log"
        echo "fuzz_$target: FINDING (input in $build/findings/)" >&2
        echo 1 >"$build/fuzz_$target.status"
    fi
}

ran=()
for target in "${targets[@]}"; do
    key=$(run_key "$target")
    if [ "${FUZZ_AGAIN:-0}" != 1 ] && [ "$(cat "$build/stamps/$target" 2>/dev/null)" = "$key" ]; then
        echo "fuzz_$target: unchanged since its clean run of $seconds s on $(date -r "$build/stamps/$target" '+%F %R'): not run again"
        continue
    fi
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    rm -f "$build/fuzz_$target.status"
    fuzz_one "$target" "$key" &
    ran+=("$target")
done
wait
for target in "${ran[@]}"; do
    [ "$(cat "$build/fuzz_$target.status" 2>/dev/null)" = 0 ] || exit 1
done
