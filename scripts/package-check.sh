#!/usr/bin/env bash
# Checks what the packages install: the desktop entry, the AppStream
# metadata and the manual pages validate; tarvel-report installs alone with
# apt on this machine without a graphics stack and answers (and says what to
# install for a PNG chart), then tarvel-documents and tarvel: both programs
# run from /usr/bin, the chart is drawn, and the three remove cleanly.
# Installs and removes the package: run as root, or with sudo at hand.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
built_debs=$(scripts/package.sh)
mapfile -t debs <<<"$built_debs"
built=build-release/packaging

# Both validators quiet: a hint or an info is a finding too.
findings=$(desktop-file-validate packaging/ru.tarvel.Tarvel.desktop 2>&1) && [ -z "$findings" ] ||
    { echo "desktop-file-validate: $findings" >&2; exit 1; }
echo "desktop-file-validate: no finding"
appstreamcli validate --no-net --strict "$built/ru.tarvel.Tarvel.metainfo.xml" | sed '/^$/d; s/^/appstreamcli validate: /'
for page in "$built"/man/*.1 "$built"/man/ru/*.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "$page: $warnings" >&2
        exit 1
    fi
done
echo "man --warnings: no warning on the manual pages"

package() { printf '%s\n' "${debs[@]}" | grep "/$1_"; }
apt_get() { apt_quietly apt-get "$@" -y -qq -o Dpkg::Use-Pty=0 --no-install-recommends; }

# The command line alone: no graphics stack, and a plain answer.
apt_get install "$(package tarvel-report)"
echo "installed alone: $(package tarvel-report)"
depends=$(dpkg -s tarvel-report | grep '^Depends:')
echo "tarvel-report $depends"
if grep -qiE 'qt|x11|xcb|gl|fontconfig|xlsxwriter|orcus|boost' <<<"$depends"; then
    echo "tarvel-report depends on a graphics or spreadsheet library" >&2
    exit 1
fi
answer=$(env -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 /usr/bin/tarvel-report Label_D=187,5 | tail -n 1)
[ "$answer" = "Таким образом, необходимо заказывать масло, через 3 суток" ] ||
    { echo "/usr/bin/tarvel-report answered: $answer" >&2; exit 1; }
echo "/usr/bin/tarvel-report: $answer"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
status=0
message=$(/usr/bin/tarvel-report --chart "$folder/chart.png" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] && grep -q "sudo apt install tarvel-documents" <<<"$message" ||
    { echo "--chart without tarvel-documents: status $status, $message" >&2; exit 1; }
echo "/usr/bin/tarvel-report --chart chart.png, alone: $message"

apt_get install "$(package tarvel-documents)" "$(package tarvel)"
echo "installed: $(package tarvel-documents) $(package tarvel)"
dpkg -s tarvel-documents tarvel | grep -E '^(Package|Version|Depends):'
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$folder /usr/bin/tarvel-report --chart "$folder/chart.png" >/dev/null
file "$folder/chart.png" | grep -q "PNG image data" || { echo "no PNG chart from /usr/bin/tarvel-report" >&2; exit 1; }
echo "/usr/bin/tarvel-report --chart chart.png: $(file -b "$folder/chart.png")"
status=0
QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/tarvel >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || { echo "/usr/bin/tarvel ended with status $status within 3 s" >&2; exit 1; }
echo "/usr/bin/tarvel: running after 3 s"

apt_get remove tarvel tarvel-documents tarvel-report
for file in /usr/bin/tarvel /usr/bin/tarvel-report /usr/lib/tarvel /usr/share/applications/ru.tarvel.Tarvel.desktop; do
    [ ! -e "$file" ] || { echo "$file is still there after removal" >&2; exit 1; }
done
echo "removed: its programs and menu entry gone; package check passed"
