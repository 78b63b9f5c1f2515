#!/usr/bin/env bash
# Sets up, builds the web page (build-web/dist/) and tarvel-report (build/),
# and runs the page's tests in Debian's Chromium, headless, driven by
# playwright-core from npm (tests/web/). Screenshots of each state go to
# build-web/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
NO_SERVE=1 scripts/web.sh >/dev/null
scripts/style.sh web  # the page's C++ within the complexity limit
scripts/build.sh >/dev/null  # tarvel-report, whose answers the page must give
npm_install tests/web
cd tests/web
TARVEL_REPORT="$PWD/../../build/cli/tarvel-report" node --test --test-concurrency=1 page.test.mjs page_devices.test.mjs schedule.test.mjs variants.test.mjs chart_labels.test.mjs check.test.mjs eoq.test.mjs
