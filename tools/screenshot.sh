#!/usr/bin/env bash
# Starts tarvel under a virtual X server, takes a picture of its window and
# writes it as a PNG.
#   tools/screenshot.sh [BUILD_DIR] [OUT.png]
# Needs Xvfb, xwininfo (x11-utils) and ImageMagick's import.
set -euo pipefail
build=${1:-build}
out=${2:-tarvel-window.png}
program="$build/app/tarvel"
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }

. "$(dirname "$0")/../scripts/lib.sh"
app=""
start_display
trap 'kill $app $XVFB_PID 2>/dev/null || true' EXIT

LC_ALL=${LC_ALL:-ru_RU.UTF-8} QT_QPA_PLATFORM=xcb "$program" &
app=$!
id=""
for _ in $(seq 100); do
    id=$(xwininfo -root -tree 2>/dev/null |
         awk '/"Управление запасами"/ && /677x410/ {print $1; exit}')
    [ -n "$id" ] && break
    sleep 0.1
done
[ -n "$id" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 1  # let it paint
import -window "$id" "$out"
echo "$out"
