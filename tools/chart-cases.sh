#!/usr/bin/env bash
# Writes tarvel-report's cost chart, as SVG and as PNG, for a table of cases
# (every zone, no zone 2, q beside Q, refusals) into DIR, with each call's
# messages and exit status in DIR/status.txt. Two builds whose folders are
# the same byte for byte draw the same charts:
#   tools/chart-cases.sh before build/cli/tarvel-report; ...; diff -r before after
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 DIR COMMAND..." >&2; exit 2; }
dir=$1
shift
mkdir -p "$dir"
: >"$dir/status.txt"
cases=(
    ""
    "Label_D=187,5"
    "Label_q=500"
    "Label_q=10565"
    "Label_c2=4"
    "Label_D=187,5 Label_q=10565"
    "Label_c2=3,1"
    "Label_h=0"
    "Label_K=7 Label_h=0,001 Label_q=20000"
    "Label_q=-5"
)
i=0
for arguments in "${cases[@]}"; do
    i=$((i + 1))
    for format in svg png; do
        # shellcheck disable=SC2086
        env LC_ALL=C "$@" $arguments --chart "$dir/chart$i.$format" >/dev/null 2>"$dir/messages"
        echo "$? chart$i.$format [$arguments] $(tr '\n' ' ' <"$dir/messages")" >>"$dir/status.txt"
    done
done
rm -f "$dir/messages"
