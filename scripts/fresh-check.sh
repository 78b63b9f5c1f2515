#!/usr/bin/env bash
# Checks what the README promises: its commands pass on a fresh Debian 12.
# Makes a Debian 12 root with debootstrap (minbase, with git, ca-certificates
# and sudo) from this machine's Debian mirror; copies in this machine's apt
# sources, npm configuration, CA certificates and name resolution, nothing
# else; clones the committed main of this checkout into it; then, as a
# newcomer (a user with sudo), runs the README's commands there: the test
# command to its end (CI=true), the web command without serving, and the open
# command under Xvfb until its window shows, with a screenshot. Prints each
# step's time. Everything runs in a mount and PID namespace of its own, so its
# mounts and processes go when it ends, however it ends; the root is removed
# unless --keep.
#
# Not part of .ci/run: it takes as long again as the test command. Run it
# before resolving work that changes setup.sh, the tests' dependencies or the
# README's commands. Needs root, debootstrap and some 15 GB of disk.
#   scripts/fresh-check.sh [--cores N] [--steps "test web open"] [--keep] [--out DIR]
#     --cores N  runs the commands on N cores only (taskset), e.g. 2 to time
#                the test command as on the smallest machines
#     --steps    which of the README's commands to run, in that order
#                (default all three)
#     --keep     leaves the root in place (its path is printed)
#     --out DIR  where the log of each step and the screenshot go
#                (default build-fresh/)
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
cores="" keep=0 out=build-fresh steps="test web open"
while [ $# -gt 0 ]; do
    case $1 in
    --cores) cores=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --steps) steps=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--cores N] [--steps \"test web open\"] [--keep] [--out DIR]" >&2; exit 2 ;;
    esac
done
[ "$(id -u)" -eq 0 ] || { echo "$0: run as root (debootstrap, chroot and mounts need it)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "$0: needs debootstrap (apt-get install debootstrap)" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The first Debian mirror this machine's apt uses, from either source format.
mirror() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i ~ /\/debian\/?$/) { print $i; exit } }' "$file"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /\/debian\/?$/) { print $i; exit } }' "$file"
    done
}
url=$(mirror | head -n 1)
[ -n "$url" ] || { echo "$0: no Debian mirror in this machine's apt sources" >&2; exit 2; }

root=$(mktemp -d /var/tmp/tarvel-fresh.XXXXXX)
chmod 755 "$root"  # mktemp makes it 700, which would shut the newcomer out
cleanup() {
    # The namespace's mounts are gone with its processes; this only guards
    # against a mount left by an interrupted debootstrap.
    grep -o " $root[^ ]*" /proc/mounts | sort -r | xargs -r -n 1 umount -l 2>/dev/null || true
    if [ "$keep" = 1 ]; then echo "The root is kept in $root"; else rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT

# Each step runs in a process group of its own (job control), so that an
# interrupted check ends it whole: its namespace's processes die with it.
set -m
current=""
on_signal() {
    [ -z "$current" ] || kill -KILL -- "-$current" 2>/dev/null || true
    exit 130
}
trap on_signal INT TERM

step_times=()
# Runs a step, its output to OUT/NAME.log, and records its time.
step() {
    local name=$1 start status=0
    shift
    start=$(date +%s)
    echo "== $name"
    "$@" >"$out/$name.log" 2>&1 &
    current=$!
    wait "$current" || status=$?
    current=""
    local seconds=$(($(date +%s) - start))
    step_times+=("$(printf '%-10s %4d min %02d s  %s' "$name" $((seconds / 60)) $((seconds % 60)) \
        "$([ $status -eq 0 ] && echo passed || echo "FAILED ($status)")")")
    printf '%s\n' "${step_times[-1]}"
    if [ $status -ne 0 ]; then
        tail -n 40 "$out/$name.log" >&2
        summary
        exit 1
    fi
}
summary() {
    echo "== step times (${cores:-all} cores of $(nproc --all); logs in $out)"
    printf '%s\n' "${step_times[@]}"
}

bootstrap() {
    debootstrap --variant=minbase --include=git,ca-certificates,sudo \
        --keyring=/usr/share/keyrings/debian-archive-keyring.gpg bookworm "$root" "$url"
}

# This machine's apt sources, npm configuration, CA certificates and name
# resolution; the newcomer, with sudo; a clean clone of the committed main.
furnish() {
    rm -f "$root"/etc/apt/sources.list "$root"/etc/apt/sources.list.d/*
    [ ! -f /etc/apt/sources.list ] || cp /etc/apt/sources.list "$root/etc/apt/"
    find /etc/apt/sources.list.d -maxdepth 1 \( -name '*.list' -o -name '*.sources' \) \
        -exec cp -t "$root/etc/apt/sources.list.d/" {} +
    cp /etc/resolv.conf /etc/hosts "$root/etc/"
    [ ! -d /usr/local/share/ca-certificates ] || cp -rT /usr/local/share/ca-certificates "$root/usr/local/share/ca-certificates"
    chroot "$root" update-ca-certificates >/dev/null
    [ ! -f /etc/npmrc ] || cp /etc/npmrc "$root/etc/npmrc"
    chroot "$root" useradd --create-home --shell /bin/bash newcomer
    echo 'newcomer ALL=(ALL) NOPASSWD:ALL' >"$root/etc/sudoers.d/newcomer"
    [ ! -f "$HOME/.npmrc" ] || cp "$HOME/.npmrc" "$root/home/newcomer/.npmrc"
    git clone --quiet --no-local --branch main "$project" "$root/home/newcomer/tarvel"
    chroot "$root" chown -R newcomer:newcomer /home/newcomer
}

# Runs a command in the root as the newcomer, in the project's folder, with a
# newcomer's environment, inside a mount and PID namespace of its own.
as_newcomer() {
    local pin=()
    [ -z "$cores" ] || pin=(taskset -c "0-$((cores - 1))")
    "${pin[@]}" unshare --mount --pid --fork --kill-child -- bash -c '
        set -e
        root=$1; shift
        mount --make-rprivate /
        mount -t proc proc "$root/proc"
        mount -t sysfs sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmp "$root/tmp"
        mkdir -m 1777 "$root/tmp/.X11-unix"
        exec chroot --userspec=newcomer:newcomer "$root" /usr/bin/env -i \
            HOME=/home/newcomer USER=newcomer LOGNAME=newcomer \
            PATH=/usr/local/bin:/usr/bin:/bin TERM=dumb CI=true \
            ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=$NODE_EXTRA_CA_CERTS} \
            bash -c "set -e; cd ~/tarvel
$*"' _ "$root" "$@"
}

# The open command under Xvfb until the window shows; a screenshot of it.
open_window() {
    # The check's own display and camera (scripts/setup.sh installs them too,
    # for the project's screenshots; the open command itself needs neither).
    as_newcomer '
        command -v Xvfb >/dev/null && command -v import >/dev/null && command -v xwininfo >/dev/null || {
            sudo apt-get update -qq
            sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
                xvfb x11-utils imagemagick >/dev/null
        }
        Xvfb :71 -screen 0 1280x800x24 -nolisten tcp & xvfb=$!
        export DISPLAY=:71
        scripts/open.sh & app=$!
        shown=0
        for _ in $(seq 600); do
            if xwininfo -root -tree 2>/dev/null | grep -q "\"tarvel\""; then shown=1; break; fi
            kill -0 $app 2>/dev/null || { echo "the open command ended"; exit 1; }
            sleep 0.5
        done
        [ $shown = 1 ] || { echo "no window in 5 minutes"; exit 1; }
        sleep 2
        import -window root ~/window.png
        kill $app $xvfb' || return 1
    cp "$root/home/newcomer/window.png" "$out/window.png" || return 1
    echo "screenshot: $out/window.png"
}

echo "Fresh Debian 12 in $root from $url"
step debootstrap bootstrap
step furnish furnish
for name in $steps; do
    case $name in
    test) step test as_newcomer 'scripts/test.sh' ;;
    web) step web as_newcomer 'NO_SERVE=1 scripts/web.sh' ;;
    open) step open open_window ;;
    *) echo "$0: no step $name (test, web, open)" >&2; exit 2 ;;
    esac
done
summary
