#!/usr/bin/env bash
# Runs tarvel-report on the cases of tests/report_cases.txt (answers in
# every zone, partial reports after errors, extreme numbers; each with
# --explain) and two sets of variants, and prints every case's call, output, messages and exit status. Two builds that
# print the same are the same to the last digit:
#   diff <(tools/report-cases.sh build/cli/tarvel-report) \
#        <(tools/report-cases.sh qemu-aarch64 build-arm64/cli/tarvel-report)
# The separator is the comma (LC_ALL=C), and with -p the point (en_US).
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: $0 [-p] COMMAND..." >&2; exit 2; }
locale=C
if [ "$1" = -p ]; then locale=en_US.UTF-8; shift; fi

# The cases, one a line: "tarvel-report" and its assignments.
mapfile -t cases < <(sed -n 's/^tarvel-report *//p' "$(dirname "$0")/../tests/report_cases.txt")
for arguments in "${cases[@]}"; do
    for explain in "" --explain; do
        echo "== tarvel-report $explain $arguments"
        # shellcheck disable=SC2086
        out=$(env LC_ALL=$locale "$@" $explain $arguments 2>/tmp/report-cases.$$)
        status=$?
        printf '%s\n-- stderr\n%s\n-- exit %s\n' "$out" "$(cat /tmp/report-cases.$$)" "$status"
    done
done
# Variants for a class: the same table from the same seed.
for arguments in "--generate 60 --seed 7" "--generate 60 --seed 7 --kind schedule --discount mixed --holding mixed --tiers 2-5"; do
    echo "== tarvel-report $arguments"
    # shellcheck disable=SC2086
    out=$(env LC_ALL=$locale "$@" $arguments 2>/tmp/report-cases.$$)
    status=$?
    printf '%s\n-- stderr\n%s\n-- exit %s\n' "$out" "$(cat /tmp/report-cases.$$)" "$status"
done
rm -f /tmp/report-cases.$$
