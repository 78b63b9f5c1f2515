# What the instruction-counting benchmarks share, sourced by them: the build
# folder from their first argument (default build-release), its
# tarvel-report, valgrind, and a scratch folder removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
case $build in /*) ;; *) build=$PWD/$build ;; esac
report=$build/cli/tarvel-report
[ -x "$report" ] || { echo "no $report: build it first (scripts/build.sh)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
