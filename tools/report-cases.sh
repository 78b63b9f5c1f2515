#!/usr/bin/env bash
# Runs tarvel-report on a table of cases (answers in every zone, partial
# reports after errors, extreme numbers; each with --explain) and prints
# every case's call, output, messages and exit status. Two builds that
# print the same are the same to the last digit:
#   diff <(tools/report-cases.sh build/cli/tarvel-report) \
#        <(tools/report-cases.sh qemu-aarch64 build-arm64/cli/tarvel-report)
# The separator is the comma (LC_ALL=C), and with -p the point (en_US).
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: $0 [-p] COMMAND..." >&2; exit 2; }
locale=C
if [ "$1" = -p ]; then locale=en_US.UTF-8; shift; fi

cases=(
    ""
    "Label_D=187,5"
    "Label_D=187,5 Label_q=500"
    "Label_q=10564"
    "Label_q=10565"
    "Label_D=187,5 Label_q=612,372435695794"
    "Label_c2=4"
    "Label_c2=3,1"
    "Label_c2=3,1 Label_q=500"
    "Label_L=0"
    "Label_D=100 Label_q=450"
    "Label_D=100 Label_q=550"
    "Label_h=0"
    "Label_K=0"
    "Label_h=0 Label_K=0"
    "Label_q="
    "Label_L=2,,"
    "Label_q=-5"
    "LabeledEdit1=2,50"
    "LabeledEdit1=1,2,"
    "LabeledEdit2=1E4000"
    "LabeledEdit1=1E2466 LabeledEdit2=1E2466"
    "Label_D=1,79769313486232E308"
    "Label_D=1E-4000"
    "Label_h=1E-4900"
    "Label_q=1E400"
    "Label_q=9,99999999999999999E18 Label_D=0,000001"
    "Label_D=3,3333333333333333333 Label_h=0,0000007 Label_K=123456789,987654321"
    "Label_c1=0,1 Label_c2=0,09999999999999999999 Label_q=0,3"
    "Label_D=0,7 Label_K=0,3 Label_h=0,1 Label_L=0,9 Label_q=1E-3"
    "Label_D=1E2000 Label_K=1E2000 Label_h=1E-900"
    "Label_D=12345678901234567890123 Label_q=1E13"
    "Label_h=2,5E-3 Label_K=7 Label_c1=1,15 Label_c2=1,149 Label_q=3000"
)
for arguments in "${cases[@]}"; do
    for explain in "" --explain; do
        echo "== tarvel-report $explain $arguments"
        # shellcheck disable=SC2086
        out=$(env LC_ALL=$locale "$@" $explain $arguments 2>/tmp/report-cases.$$)
        status=$?
        printf '%s\n-- stderr\n%s\n-- exit %s\n' "$out" "$(cat /tmp/report-cases.$$)" "$status"
    done
done
rm -f /tmp/report-cases.$$
