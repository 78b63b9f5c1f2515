#!/usr/bin/env bash
# What sharing one copy of the pages' code would weigh, from the objects of
# the web build (build-web/, after scripts/web.sh): every page's bindings
# linked as one module, whole and cut into parts by binaryen's wasm-split
# (bench/web_split.py); the same of the chart's, the check's and the
# teacher's modules only, the exercise pages' first modules kept whole;
# beside the modules as the pages fetch them today and two of them merged.
# Sizes in bytes, gzip -9 (the loader: terser's, as the build minifies it).
# Emscripten's dynamic linking (-sMAIN_MODULE, -sSIDE_MODULE) is not among
# them: this Emscripten refuses it without dynamic execution (eval), which
# the pages' Content-Security-Policy forbids.
set -euo pipefail
cd "$(dirname "$0")/.."
web=$PWD/build-web/web
out=${1:-build-web/split-study}
mkdir -p "$out"
out=$(cd "$out" && pwd)
export NODE_PATH=/usr/share/nodejs
objects() { for name in "$@"; do ls "$web"/CMakeFiles/*.dir/"$name".cpp.o | head -1; done; }
libraries=(classwork io form answer chart tables report model)
libs=()
for lib in "${libraries[@]}"; do
    for file in "$PWD"/build-web/"$lib"/*.a; do libs+=("$file"); done
done
flags=(-Oz -flto -DNDEBUG -fwasm-exceptions -lembind -sMODULARIZE=1 -sEXPORT_ES6=1 -sENVIRONMENT=web
       -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0 -sDYNAMIC_EXECUTION=0 -sINCOMING_MODULE_JS_API=[])
link() {  # NAME SOURCES... : one module of those pages' bindings
    local name=$1
    shift
    em++ "${flags[@]}" $(objects "$@") "${libs[@]}" -o "$out/$name.js"
}
link all window_page page_core schedule_page chart_page page_address check_page variants_page
link exercise-pages window_page page_core schedule_page
link chart-and-check chart_page page_address check_page
named() {  # NAME SOURCES... : the same, with its functions' names for wasm-split
    local name=$1
    shift
    em++ "${flags[@]}" --profiling-funcs $(objects "$@") "${libs[@]}" -o "$out/$name.js"
}
named named window_page page_core schedule_page chart_page page_address check_page variants_page
named later chart_page page_address check_page variants_page
size() { gzip -9c "$1" | wc -c; }
terser "$out/all.js" --module --compress passes=2 --mangle --output "$out/all.min.js"
echo "== Today's modules (dist/), gzip -9"
for module in tarvel-core tarvel-schedule tarvel-chart tarvel-check tarvel-variants; do
    echo "$module.wasm $(size build-web/dist/$module.wasm)  its loader $(size build-web/dist/$module.js)"
done
echo "== Merged (one module each), gzip -9"
for module in all exercise-pages chart-and-check; do echo "$module.wasm $(size "$out/$module.wasm")"; done
echo "one loader for all: $(size "$out/all.min.js")"
echo "== One module cut into parts by wasm-split: [raw, gzip -9]"
python3 bench/web_split.py "$out/named.wasm" "$out/parts"
echo "== The same of the modules fetched later (chart, check) and the teacher's, the exercise pages' own kept whole"
python3 bench/web_split.py "$out/later.wasm" "$out/later-parts" schedule
