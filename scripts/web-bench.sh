#!/usr/bin/env bash
# Builds the web page and prints its size (gzip) and the OK action's time in
# headless Chromium: node bench/web_bench.mjs [CLICKS].
set -euo pipefail
cd "$(dirname "$0")/.."
NO_SERVE=1 scripts/web.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node bench/web_bench.mjs "$@"
