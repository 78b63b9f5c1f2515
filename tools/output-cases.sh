#!/usr/bin/env bash
# Writes what tarvel-report prints and draws for a wide table of calls into
# DIR: the report cases (both separators, with and without --explain, as
# text and as JSON), price schedules of every kind (text, working, JSON,
# charts as SVG and PNG), the window's charts, batch tables (window and
# schedule rows, UTF-8, Windows-1251, UTF-16), variants with their key and
# quiz, a graded class, --help and bad calls; each call's messages and exit
# status beside its output. Two builds whose folders are the same byte for
# byte print and draw the same:
#   tools/output-cases.sh /tmp/before OLD/cli/tarvel-report
#   tools/output-cases.sh /tmp/after build/cli/tarvel-report
#   diff -r /tmp/before /tmp/after
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 DIR COMMAND..." >&2; exit 2; }
dir=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
command=("$@")
# The program by its whole path: the calls run in DIR, and name its files
# relative to it, so that two folders' outputs compare.
[[ ${command[0]} == */* ]] && command[0]=$(realpath "${command[0]}")
[[ ${#command[@]} -gt 1 && ${command[1]} == */* ]] && command[1]=$(realpath "${command[1]}")
rm -rf "$dir"
mkdir -p "$dir/charts" "$dir/files"
cd "$dir" || exit 2
dir=.
n=0

# One call: its output, messages and exit status appended to DIR/FILE.
call() {
    local file=$1 locale=$2
    shift 2
    {
        echo "== $*"
        env LC_ALL="$locale" "${command[@]}" "$@" 2>"$dir/stderr"
        echo "-- exit $?"
        cat "$dir/stderr"
    } >>"$dir/$file"
}

# The report cases.
"$here/report-cases.sh" "${command[@]}" >"$dir/report-cases.txt"
"$here/report-cases.sh" -p "${command[@]}" >"$dir/report-cases-point.txt"
"$here/chart-cases.sh" "$dir/window-charts" "${command[@]}"
mapfile -t cases < <(sed -n 's/^tarvel-report *//p' "$here/../tests/report_cases.txt")
for arguments in "${cases[@]}"; do
    # shellcheck disable=SC2086
    for locale in C en_US.UTF-8; do
        call json.txt "$locale" --json $arguments
        call json.txt "$locale" --json --explain $arguments
    done
done

# Price schedules: every kind of schedule under every setting.
schedules=(
    "0:3 500:2,5"
    "0:3 200:2,8 1000:2,7 2000:2,68"
    "0:3 300:2,8 2000:2,76"
    "0:3 300:2,9 700:2,8"
    "100:3 500:2,9"
    "0:5 100:4 200:3 400:2 800:1 1600:0,5 3200:0,25 6400:0,2 12800:0,1"
    "0:3 1000:2,9 1000:2,8"
    "0:3 200:3,1"
    "0:abc"
    "292:23,84"
)
settings=(
    ""
    "Label_L=30"
    "--incremental"
    "--holding-rate 0,01"
    "--incremental --holding-rate 0,005 Label_L=9"
    "Label_D=2395,8 Label_K=139,4 Label_L=11,8 Label_h=0,271"
    "Label_h=0"
    "Label_D=1189,3 Label_K=43,9 Label_L=16,9 Label_h=0,571"
)
for schedule in "${schedules[@]}"; do
    for setting in "${settings[@]}"; do
        n=$((n + 1))
        # shellcheck disable=SC2086
        for locale in C en_US.UTF-8; do
            call schedules.txt "$locale" --schedule "$schedule" $setting
            call schedules.txt "$locale" --schedule "$schedule" --explain $setting
            call schedules.txt "$locale" --schedule "$schedule" --json --explain $setting
        done
        # shellcheck disable=SC2086
        call schedule-charts.txt C --schedule "$schedule" $setting --chart "$dir/charts/schedule$n.svg" >/dev/null
        # shellcheck disable=SC2086
        call schedule-charts.txt C --schedule "$schedule" $setting --chart "$dir/charts/schedule$n.png" >/dev/null
    done
done

# Batch tables: window and schedule rows, the encodings a spreadsheet writes.
cat >"$dir/files/window.csv" <<'EOF'
Вариант;Label_q;Label_c2;Label_L;LabeledEdit1
1;500;2,5;2;
2;1000;2,7;3;1,5
3;10 565;2,5;1;
4;abc;2,5;1;

5;1 234,5;3,1;2;2.5
6;"7";2,5
EOF
cat >"$dir/files/schedule.csv" <<'EOF'
variant,Label_D,Label_K,Label_L,Label_h,schedule,discount,holding_rate
1,187.5,20,2,0.02,0:3 500:2.5,,
2,156.25,20,8,,0:3 200:2.8 1000:2.7 2000:2.68,all-units,0.01
3,156.25,20,2,0.02,0:3 300:2.9 700:2.8,incremental,
4,2395.8,139.4,11.8,0.271,292:23.84,,
5,100,10,1,0.02,0:3 200:3.1,,
6,100,10,1,0.02,"0:3 1 000:2,5",,
EOF
cat >"$dir/files/mixed.csv" <<'EOF'
sep=;
n;Label_q;schedule;discount
1;500;;
2;;0:3 500:2,5;incremental
3;10 000;;
EOF
iconv -f UTF-8 -t WINDOWS-1251 "$dir/files/window.csv" >"$dir/files/window-1251.csv"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$dir/files/window.csv" | sed 's/;/\t/g' 2>/dev/null; } \
    >"$dir/files/window-16.csv"
for table in window window-1251 window-16 schedule mixed; do
    call batch.txt C --batch "$dir/files/$table.csv"
    call batch.txt C --batch "$dir/files/$table.csv" --decimal-separator .
done

# Variants, their key and quiz, and a class graded.
for kind in "" "--kind schedule --discount mixed --holding mixed --tiers 2-5" "--kind schedule --tiers 2-2"; do
    n=$((n + 1))
    # shellcheck disable=SC2086
    call variants.txt C --generate 12 --seed 11 $kind --key "$dir/files/key$n.csv" --moodle "$dir/files/quiz$n.xml"
done
cat >"$dir/files/answers.csv" <<'EOF'
variant;student;y;R;t
1;Иванов;612,37;375;1
2;Петров;1000;375,5;3
3;Сидоров;abc;;4
9;Лишний;1;1;1
EOF
call grade.txt C --grade "$dir/files/answers.csv" --generate 6 --seed 7 --chart "$dir/charts/grade.svg"

# Help and bad calls.
bad=(
    "--help"
    ""
    "--nothing"
    "Label_x=1"
    "--chart"
    "--chart out.txt"
    "--schedule"
    "--incremental"
    "--holding-rate 0,01"
    "--schedule 0:3 --batch -"
    "--batch"
    "--decimal-separator ;"
    "--generate 0"
    "--generate 501"
    "--generate 5 --seed x"
    "--generate 5 --kind other"
    "--seed 5"
    "--grade"
    "--key k.csv"
    "--json --batch -"
)
for arguments in "${bad[@]}"; do
    # shellcheck disable=SC2086
    call calls.txt C $arguments </dev/null
done
rm -f "$dir/stderr"
