#!/usr/bin/env bash
# Installs what building, testing and running Tarvel need on Debian 12
# (or a derivative), skipping packages that are already there, with one
# apt-get call.
#   scripts/setup.sh        the desktop program, its tests and tools
#   scripts/setup.sh web    also the web page's: emscripten, node and npm,
#                           and Chromium for the browser tests
#   scripts/setup.sh arm64  also the arm64 cross-build's: the compiler,
#                           qemu-user and the libraries for arm64
#   scripts/setup.sh all    all of these (the test command's, at its start)
set -euo pipefail
. "$(dirname "$0")/lib.sh"

packages=(
    g++ cmake make pkg-config
    clang-format clang-tidy  # the house style, checked by scripts/style.sh
    qt6-base-dev            # Qt 6 Widgets, Test, and the tools CMake needs
    libgtest-dev            # GoogleTest for the library tests
    nlohmann-json3-dev      # tarvel-report --json
    libxlsxwriter-dev       # tarvel-report --key FILE.xlsx
    liborcus-dev libexpat1-dev  # a teacher's workbook in (its zip, its XML): --grade, --key and --batch read .xlsx and .ods
    libqrencode-dev zbar-tools  # the cards' QR codes of their own check, and reading them back in the tests
    python3 python3-openpyxl poppler-utils  # the variants' files read back: XML, .xlsx, PDF
    libreoffice-calc-nogui  # the graded tables opened as a teacher opens them (tests/spreadsheet_formulas_check.py)
    clang libclang-rt-14-dev  # libFuzzer and the sanitizer runtimes for the fuzz targets
    libbenchmark-dev libx11-dev libxdamage-dev  # bench/: Google Benchmark, the start-up timer
    fonts-dejavu-core       # a font for offscreen window tests
    fonts-wine              # Wine's Tahoma: the window's own font
    qt6-translations-l10n   # Qt's own texts (context menus, message box buttons) in Russian
    librsvg2-bin            # the window icon's sizes, rendered from its SVG at build time
    xvfb x11-utils imagemagick  # tools/screenshot.sh: a real window and its picture
    locales                 # the locales the tests run the program under (below)
    dpkg-dev file desktop-file-utils appstream man-db  # the package: dpkg-shlibdeps (which needs file) and its checks
)
want() { for word in "${@:2}"; do [ "$word" = "$1" ] || [ "$word" = all ] && return 0; done; return 1; }
if want web "$@"; then
    packages+=(emscripten googletest python3 chromium fonttools python3-brotli pngquant terser poppler-utils
               node-qrcode-generator)  # the teacher's page's QR codes on its printed cards
    # node and npm: Debian's (Node.js 18 in Debian 12), unless a node with its
    # own npm is installed. The browser tests' lock holds playwright-core to
    # 1.61, the last that runs on Node.js 18 (1.62 wants 20).
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
fi
if want arm64 "$@"; then
    dpkg --print-foreign-architectures | grep -qx arm64 || as_root dpkg --add-architecture arm64
    packages+=(g++-aarch64-linux-gnu qemu-user qt6-base-dev:arm64 libgtest-dev:arm64 libxlsxwriter-dev:arm64
        liborcus-dev:arm64 libexpat1-dev:arm64 libqrencode-dev:arm64)
fi

install_missing "${packages[@]}"
# A Russian teacher's locale, and those whose numbers are written otherwise
# (a point; digit groups split by a no-break space): every file the program
# writes is held the same under each (tests/locale_outputs_check.py).
generate_locales ru_RU.UTF-8 de_DE.UTF-8 fr_FR.UTF-8 en_US.UTF-8
