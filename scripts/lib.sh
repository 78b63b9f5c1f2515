# What the scripts share; sourced, not run.

# Root runs apt-get and dpkg itself; anyone else through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Where the package managers' own output goes: one line a step on the
# terminal, their progress in this file (shown when a step fails).
apt_log() {
    local log
    log="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/apt.log"
    mkdir -p "${log%/*}"
    echo "$log"
}

# Runs a package manager's command as root, its output to the log; on
# failure prints the log's end and fails.
apt_quietly() {
    local log
    log=$(apt_log)
    echo "\$ $*" >>"$log"
    as_root env DEBIAN_FRONTEND=noninteractive "$@" >>"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "failed: $* (whole log: $log)" >&2
        return 1
    }
}

# Installs the Debian packages of those named that are missing (NAME or
# NAME:ARCH), with apt-get, without recommended packages, in one call.
install_missing() {
    local missing=() package start
    for package in "$@"; do
        [[ " ${missing[*]} " != *" $package "* ]] || continue  # named twice
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    start=$(date +%s)
    echo "Installing ${#missing[@]} packages with apt-get: ${missing[*]}"
    apt_quietly apt-get update -qq
    apt_quietly apt-get install -y -qq -o Dpkg::Use-Pty=0 --no-install-recommends "${missing[@]}"
    echo "Installed ${#missing[@]} packages and what they need in $(($(date +%s) - start)) s (apt-get's log: $(apt_log))"
}

# Asks for sudo's password once, now, and keeps its permission alive until
# the calling script ends, so that a long run asks nothing later (Debian's
# sudo forgets it after 15 minutes). Nothing to do as root or where sudo
# asks no password. $1: what root is needed for, said before asking.
keep_root() {
    [ "$(id -u)" -eq 0 ] && return 0
    sudo -n true 2>/dev/null || {
        echo "sudo $1: its password is asked once, now"
        sudo -v
    }
    local caller=$$
    (while kill -0 "$caller" 2>/dev/null; do
        sleep 50
        sudo -n -v 2>/dev/null || exit 0
    done) >/dev/null 2>&1 &
    ROOT_KEEPER=$!
    trap 'kill "$ROOT_KEEPER" 2>/dev/null || true' EXIT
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
