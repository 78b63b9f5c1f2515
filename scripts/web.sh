#!/usr/bin/env bash
# Sets up, builds the web page into build-web/dist/ (a plain folder that any
# static host can serve) and serves it on http://127.0.0.1:8080/ until
# Ctrl+C. PORT=... serves on another port; NO_SERVE=1 only builds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh web
PRESET=web scripts/build.sh >/dev/null
echo "Built build-web/dist/:"
(cd build-web/dist && ls)
[ "${NO_SERVE:-0}" = 1 ] && exit 0
exec python3 scripts/serve.py --port "${PORT:-8080}" build-web/dist
