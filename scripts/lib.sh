# What the scripts share; sourced, not run.

# Root runs apt-get and dpkg itself; anyone else through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages of those named that are missing (NAME or
# NAME:ARCH), with apt-get, without recommended packages.
install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Generates the named locales (ru_RU.UTF-8, ...) that are not yet there.
generate_locales() {
    local missing=() locale
    for locale in "$@"; do
        locale -a | grep -qix "${locale/UTF-8/utf8}" || missing+=("$locale")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Generating locales: ${missing[*]}"
    for locale in "${missing[@]}"; do
        grep -q "^$locale UTF-8" /etc/locale.gen ||
            echo "$locale UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    done
    as_root locale-gen >/dev/null
}

# Installs the npm packages of a folder's package-lock.json, exactly.
npm_install() {
    (cd "$1" && npm ci --no-audit --no-fund --loglevel=error)
}

# Builds the Debian packages in a build folder (cpack: tarvel-report,
# tarvel-documents, tarvel) and prints their paths, a line each.
make_deb() {
    (cd "$1" && rm -f tarvel_*.deb tarvel-*_*.deb && cpack -G DEB >/dev/null && ls "$PWD"/tarvel*_*.deb)
}

# Starts a virtual X server on a free-looking display, exports DISPLAY and
# XVFB_PID, and waits until it answers. The caller stops it (kill).
start_display() {
    local display=:$((100 + RANDOM % 150))
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=$display XVFB_PID
    for _ in $(seq 50); do
        xwininfo -root >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb did not start on $display" >&2
    return 1
}
