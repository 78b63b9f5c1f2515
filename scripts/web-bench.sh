#!/usr/bin/env bash
# Builds the web page and prints its size (gzip), the OK action's time in
# headless Chromium and Lighthouse's scores (npm lighthouse 12, which runs
# on Debian's node, in bench/lighthouse/): node bench/web_bench.mjs [CLICKS].
set -euo pipefail
cd "$(dirname "$0")/.."
NO_SERVE=1 scripts/web.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
(cd bench/lighthouse && npm ci --no-audit --no-fund --loglevel=error)
node bench/web_bench.mjs "$@"
