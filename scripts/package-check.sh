#!/usr/bin/env bash
# Checks what the package installs: the desktop entry, the AppStream
# metadata and the manual pages validate; the .deb installs with apt on
# this machine, both programs run from /usr/bin, and it removes cleanly.
# Installs and removes the package: run as root, or with sudo at hand.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
deb=$(scripts/package.sh)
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

apt_quietly apt-get install -y -qq -o Dpkg::Use-Pty=0 "$deb"
echo "installed: $deb"
dpkg -s tarvel | grep -E '^(Version|Depends):'
answer=$(env -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 /usr/bin/tarvel-report Label_D=187,5 | tail -n 1)
[ "$answer" = "Таким образом, необходимо заказывать масло, через 3 суток" ] ||
    { echo "/usr/bin/tarvel-report answered: $answer" >&2; exit 1; }
echo "/usr/bin/tarvel-report: $answer"
status=0
QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/tarvel >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || { echo "/usr/bin/tarvel ended with status $status within 3 s" >&2; exit 1; }
echo "/usr/bin/tarvel: running after 3 s"

apt_quietly apt-get remove -y -qq -o Dpkg::Use-Pty=0 tarvel
for file in /usr/bin/tarvel /usr/bin/tarvel-report /usr/share/applications/ru.tarvel.Tarvel.desktop; do
    [ ! -e "$file" ] || { echo "$file is still there after removal" >&2; exit 1; }
done
echo "removed: its programs and menu entry gone; package check passed"
