#!/usr/bin/env bash
# What checking a student's steps and grading a class cost, counted in
# instructions (valgrind --tool=callgrind: the whole process, the same on
# every run): --version (the start and the usage text alone), a plain answer,
# a --check of the window's eight steps, a --check of a price schedule's
# steps and --grade of a class of 30 rows; each beyond the start-up and,
# for the checks, over the plain answer's, for the grading a row's. The
# start-up is --version's count less its usage text (the loader, the static
# set-up and the exit); the same is given counted inside the call alone
# (callgrind's --toggle-collect on RunReport itself: "RunReport(" so that
# RunReportCommand, which calls it, does not toggle the count off again).
# Usage: bench/check_cost.sh [BUILD-FOLDER]   (default build-release)
. "$(dirname "$0")/report_call.sh"
export LC_ALL=ru_RU.UTF-8
# (Each call: its name, then its arguments, apart by "|".)
# A class of 30: the key of a generated set, and its answers with every
# third row's R wrong and every fifth row's t off by a day.
"$report" --generate 30 --seed 7 --key "$folder/key.csv" >/dev/null 2>&1
awk -F';' -v OFS=';' '
    NR == 1 { for (i = 1; i <= NF; ++i) at[$i] = i; print "variant", "y", "R", "t"; next }
    {
        y = $at["order_quantity"]; r = $at["reorder_point"]; t = $at["interval"]
        if (NR % 3 == 0) r = r "1"
        if (NR % 5 == 0) t = t + 1
        print $at["variant"], y, r, t
    }' "$folder/key.csv" >"$folder/answers.csv"
rows=$(($(wc -l <"$folder/answers.csv") - 1))

calls=(
    "--version|--version"
    "a plain answer|Label_D=187,5"
    "--check, the window's 8 steps|--check|D=156,25 ym=600 TCU1=479,96 Q=35,13 zone=2 y=1000 R=312,5 t=4"
    "--check, a schedule|--schedule|0:3 500:2,5 1000:2|--incremental|--check|EOQ1=250 q1=250 cost1=500 EOQ2=700 q2=700 cost2=6411,57 EOQ3=900 q3=1000 cost3=400 j=1 y=250 c=3 t0=2 n=0 Le=3 R=100"
    "--grade, $rows rows|--grade|$folder/answers.csv|--key|$folder/key.csv"
)
count() {
    (cd "$folder" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true) |
        sed -n 's/.*I *refs: *//p' | tr -d , || true
}
# A measure's ratio: a check's over the plain answer's, the grading's a row.
ratio() {
    case $1 in
        --check*) LC_ALL=C printf '%.1f x' "$(echo "$2 / $3" | bc -l)" ;;
        --grade*) LC_ALL=C printf '%.0f a row' "$(echo "$2 / $rows" | bc -l)" ;;
    esac
}
declare -A counted inside
for entry in "${calls[@]}"; do
    name=${entry%%|*}
    IFS='|' read -r -a arguments <<<"${entry#*|}"
    counted[$name]=$(count "$report" "${arguments[@]}")
    inside[$name]=$(count --toggle-collect='tarvel::RunReport(*' "$report" "${arguments[@]}")
done
start=$((counted[--version] - inside[--version]))
plain=$((counted["a plain answer"] - start))
plainInside=${inside["a plain answer"]}
LC_ALL=C printf '%-30s %12s %16s %-12s %12s %s\n' "call" "instructions" "beyond start-up" "ratio" "in the call" "ratio"
for entry in "${calls[@]}"; do
    name=${entry%%|*}
    beyond=$((counted[$name] - start))
    LC_ALL=C printf '%-30s %12s %16s %-12s %12s %s\n' "$name" "${counted[$name]}" "$beyond" \
        "$(ratio "$name" "$beyond" "$plain")" "${inside[$name]}" "$(ratio "$name" "${inside[$name]}" "$plainInside")"
done
