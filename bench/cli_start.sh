#!/usr/bin/env bash
# What a tarvel-report call costs from the start: the instructions of the
# whole process (valgrind --tool=callgrind, start-up and the loader
# included; the same on every run), the loader's relocations
# (LD_DEBUG=statistics) and the shared objects it loaded (LD_DEBUG=files),
# for --version (which the program refuses as an unknown option: the start
# and the usage text alone), a plain answer, --json, --check and --batch of a small CSV
# beside each other, and --chart of a PNG, which loads the documents part.
# Usage: bench/cli_start.sh [BUILD-FOLDER]   (default build-release)
. "$(dirname "$0")/report_call.sh"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$folder
LC_ALL=ru_RU.UTF-8 "$report" --generate 5 --seed 7 --key "$folder/variants.csv" 2>/dev/null >/dev/null

calls=(
    "--version|--version"
    "a plain answer|Label_D=187,5"
    "--json|--json"
    "--check|--check ym=600 y=1000"
    "--batch, 5 rows|--batch $folder/variants.csv"
    "--chart c.png|--chart $folder/c.png"
)
# A call's standard error, whatever its status (--version's is 2).
errors() { (cd "$folder" && env LC_ALL=ru_RU.UTF-8 "$@" 2>&1 >/dev/null) || true; }

LC_ALL=C printf '%-16s %14s %12s %10s\n' "call" "instructions" "relocations" "libraries"
for entry in "${calls[@]}"; do
    name=${entry%%|*}
    read -r -a arguments <<<"${entry#*|}"
    instructions=$(errors valgrind --tool=callgrind --callgrind-out-file=/dev/null "$report" "${arguments[@]}" |
        sed -n 's/.*I *refs: *//p' | tr -d ,)
    # At the start, and at the end where a call loaded more (dlopen).
    relocations=$(errors env LD_DEBUG=statistics "$report" "${arguments[@]}" |
        sed -n 's/.*[^l] number of relocations: *//p; s/.*final number of relocations: *//p' | tail -n 1)
    libraries=$(errors env LD_DEBUG=files "$report" "${arguments[@]}" |
        grep -cE 'file=.*(needed|dynamically loaded) by' || true)
    LC_ALL=C printf '%-16s %12.2f M %12s %10s\n' "$name" "$(echo "$instructions / 1000000" | LC_ALL=C bc -l)" \
        "$relocations" "$libraries"
done
