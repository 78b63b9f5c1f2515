#!/usr/bin/env bash
# Sets up, builds in Release (build-release/) and prints the benchmark
# tables: the calculation beside the standard conversions, a price schedule
# of 10 000 tiers, the window's actions, start-up time and peak memory beside
# an empty Qt window (all under a virtual X server), and tarvel-report
# --batch beside one call a variant, and what a tarvel-report call costs from
# its start (bench/cli_start.sh), and what a --check and a class's --grade
# cost in instructions (bench/check_cost.sh). STARTUP_RUNS sets the start-up runs
# (default 41).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
PRESET=release scripts/build.sh >/dev/null
build=build-release

. scripts/lib.sh
start_display
trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
run() { env QT_QPA_PLATFORM=xcb LC_ALL=ru_RU.UTF-8 "$@"; }
repeat=(--benchmark_repetitions=7 --benchmark_report_aggregates_only=true --benchmark_color=false)

echo "== The calculation (no window): medians of 7 repetitions"
run "$build/bench/model_bench" --benchmark_min_time=0.1 "${repeat[@]}"
echo
echo "== A price schedule of 10 000 tiers, and its text read: medians of 7 repetitions"
run "$build/bench/schedule_bench" --benchmark_min_time=0.2 "${repeat[@]}"
echo
echo "== 1 000 variants for a class generated, checked and answered (target 500 ms): medians of 7 repetitions"
run "$build/bench/variants_bench" --benchmark_min_time=0.2 "${repeat[@]}"
echo
echo "== The window's actions (under Xvfb): medians of 7 repetitions"
run "$build/bench/window_bench" --benchmark_min_time=0.2 "${repeat[@]}"
echo
echo "== Start-up to first paint, and peak memory (under Xvfb)"
run "$build/bench/startup_bench" "${STARTUP_RUNS:-41}" "$PWD/$build/app/tarvel" \
    "$PWD/$build/bench/empty_window" "$PWD/$build/bench/empty_window --label"
echo
echo "== tarvel-report --batch beside one call a variant"
python3 bench/batch_bench.py "$build"
echo
echo "== tarvel-report --batch: peak memory by the table's length"
python3 bench/batch_memory.py "$build"
echo "== tarvel-report's start: instructions, relocations and libraries of a call"
bench/cli_start.sh "$build"
echo
echo "== tarvel-report --check and --grade: instructions (callgrind)"
bench/check_cost.sh "$build"
