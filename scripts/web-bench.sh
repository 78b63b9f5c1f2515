#!/usr/bin/env bash
# Builds the web page and prints its size (gzip), the OK action's time in
# headless Chromium and Lighthouse's scores (npm lighthouse 12, which runs
# on Debian's node, in bench/lighthouse/): node bench/web_bench.mjs [CLICKS].
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
NO_SERVE=1 scripts/web.sh >/dev/null
npm_install tests/web
npm_install bench/lighthouse
node bench/web_bench.mjs "$@"
