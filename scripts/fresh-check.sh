#!/usr/bin/env bash
# Checks what the README promises: each of its three commands, alone on a
# fresh Debian 12, as a newcomer runs it.
# Makes a Debian 12 root with debootstrap (minbase, with git, ca-certificates
# and sudo) from this machine's Debian mirror, once; then, for each command,
# a fresh copy of it, into which go this machine's apt sources, npm
# configuration, CA certificates and name resolution, nothing else, and a
# clean clone of the committed branch (main) of this checkout. A newcomer (a
# user whose sudo asks for a password, as Debian's does) runs the command
# there on a terminal; every password prompt is answered and counted:
#   test  scripts/test.sh to its end; its phases' times from its own summary
#   web   scripts/web.sh until it serves on 127.0.0.1:8080; every file of
#         build-web/dist/ fetched from there and compared with the built one
#   open  scripts/open.sh under Xvfb until its window shows: a screenshot
#         compared with docs/window.png, pixel for pixel; OK clicked, the
#         text area's lines copied (Ctrl+A, Ctrl+C) and compared with what
#         tarvel-report prints (the check's own display and its tools --
#         Xvfb, x11-utils, ImageMagick, xdotool, xclip -- are installed in
#         that root beforehand: the open command needs none of them)
# Each command must ask for the password once at most. Prints each step's
# time, the prompts, how much the root and the checkout grew, and the test
# command's time beside the one the README states. Everything runs in a
# mount and PID namespace of its own, so its mounts and processes go when it
# ends, however it ends; the roots are removed unless --keep.
#
# Not part of .ci/run: it takes longer than the test command. Run it before
# resolving work that changes setup.sh, the tests' dependencies or the
# README's commands. Needs root, debootstrap, python3 and some 15 GB of disk.
#   scripts/fresh-check.sh [--cores N [--cpus LIST]] [--steps "test web open"]
#                          [--branch NAME] [--keep] [--out DIR]
#     --cores N    the whole root limited to N cores, as a machine of N cores
#                  is: a cgroup whose cpuset holds N CPUs (nproc says N) and
#                  whose CPU quota is N CPUs' time
#     --cpus LIST  which CPUs (a cpuset list such as 13-14; default the last
#                  N of this machine)
#     --steps      which of the README's commands to check, in that order
#                  (default all three)
#     --branch     the committed branch to clone (default main)
#     --keep       leaves the roots in place (their paths are printed)
#     --out DIR    where the log of each step and the pictures go
#                  (default build-fresh/)
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
cores="" cpus="" keep=0 out=build-fresh steps="test web open" branch=main
while [ $# -gt 0 ]; do
    case $1 in
    --cores) cores=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --steps) steps=$2; shift 2 ;;
    --branch) branch=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--cores N [--cpus LIST]] [--steps \"test web open\"] [--branch NAME] [--keep] [--out DIR]" >&2
       exit 2 ;;
    esac
done
[ "$(id -u)" -eq 0 ] || { echo "$0: run as root (debootstrap, chroot, mounts and cgroups need it)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "$0: needs debootstrap (apt-get install debootstrap)" >&2; exit 2; }
git rev-parse --verify --quiet "refs/heads/$branch" >/dev/null || { echo "$0: no branch $branch" >&2; exit 2; }
case " $steps " in
*" web "*)
    ! python3 -c 'import socket; socket.create_connection(("127.0.0.1", 8080), 1)' 2>/dev/null ||
        { echo "$0: something already serves on 127.0.0.1:8080, where the web command serves" >&2; exit 2; } ;;
esac
mkdir -p "$out"
out=$(cd "$out" && pwd)
password=newcomer-$RANDOM$RANDOM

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

base=$(mktemp -d /var/tmp/tarvel-fresh-base.XXXXXX)
chmod 755 "$base"  # mktemp makes it 700, which would shut the newcomer out of its copies
root=""
cgroups=()
cleanup() {
    # The namespace's mounts are gone with its processes; this only guards
    # against a mount left by an interrupted debootstrap.
    local dir
    for dir in "$base" $root; do
        grep -o " $dir[^ ]*" /proc/mounts | sort -r | xargs -r -n 1 umount -l 2>/dev/null || true
    done
    for dir in "${cgroups[@]}"; do  # empty once the step's last processes are gone
        for _ in $(seq 50); do rmdir "$dir" 2>/dev/null && break; sleep 0.1; done
    done
    if [ "$keep" = 1 ]; then echo "The roots are kept: $base (debootstrap's) $root"
    else rm -rf --one-file-system "$base" $root; fi
}
trap cleanup EXIT

# The cgroup that holds every process of a step: N CPUs, N CPUs' time.
cgroup_procs=()
limit_cores() {
    local all name=tarvel-fresh-$$ dir
    all=$(nproc --all)
    [ "$cores" -ge 1 ] && [ "$cores" -le "$all" ] || { echo "$0: --cores 1..$all" >&2; exit 2; }
    [ -n "$cpus" ] || cpus=$((all - cores))-$((all - 1))
    if [ -f /sys/fs/cgroup/cgroup.controllers ]; then
        dir=/sys/fs/cgroup/$name
        echo "+cpuset +cpu" >/sys/fs/cgroup/cgroup.subtree_control
        mkdir "$dir"
        cgroups+=("$dir")
        echo "$cpus" >"$dir/cpuset.cpus"
        echo "$((cores * 100000)) 100000" >"$dir/cpu.max"
        cgroup_procs=("$dir/cgroup.procs")
    else
        dir=/sys/fs/cgroup/cpuset/$name
        mkdir "$dir"
        cgroups+=("$dir")
        echo "$cpus" >"$dir/cpuset.cpus"
        cat /sys/fs/cgroup/cpuset/cpuset.mems >"$dir/cpuset.mems"
        cgroup_procs=("$dir/cgroup.procs")
        dir=/sys/fs/cgroup/cpu/$name
        mkdir "$dir"
        cgroups+=("$dir")
        echo 100000 >"$dir/cpu.cfs_period_us"
        echo $((cores * 100000)) >"$dir/cpu.cfs_quota_us"
        cgroup_procs+=("$dir/cgroup.procs")
    fi
}
[ -z "$cores" ] || limit_cores

# Each step runs in a process group of its own (job control), so that an
# interrupted check ends it whole: its namespace's processes die with it.
set -m
current=""
on_signal() {
    [ -z "$current" ] || kill -TERM -- "-$current" 2>/dev/null || true
    exit 130
}
trap on_signal INT TERM

# A terminal for the newcomer's command: its output to a log, each of sudo's
# password prompts answered and counted (the count in a file).
#   python3 -c "$terminal" LOG COUNT_FILE COMMAND...   (PASSWORD in the environment)
terminal='
import fcntl, os, pty, re, signal, struct, sys, termios
log, count_file, command = sys.argv[1], sys.argv[2], sys.argv[3:]
pid, fd = pty.fork()
if pid == 0:
    os.execvp(command[0], command)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 160, 0, 0))
# Told to end: the whole session goes (a server holds the terminal, and the
# namespace outlives unshare once chroot has changed the user).
signal.signal(signal.SIGTERM, lambda *_: os.killpg(pid, signal.SIGKILL))
prompts, tail = 0, b""
with open(log, "ab") as out:
    while True:
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        out.write(re.sub(rb"\x1b\[[0-9;]*m", b"", data.replace(b"\r\n", b"\n")))  # without colours
        out.flush()
        tail = (tail + data)[-300:]
        if re.search(rb"\[sudo\] password for [^:\n]*: *$", tail):
            prompts += 1
            tail = b""
            os.write(fd, os.environ["PASSWORD"].encode() + b"\n")
with open(count_file, "w") as counted:
    counted.write(str(prompts))
sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))
'

step_times=()
# Runs a step, its output to OUT/NAME.log, and records its time.
step() {
    local name=$1 start status=0
    shift
    start=$(date +%s)
    echo "== $name"
    rm -f "$out/$name.log" "$out/$name.prompts"
    "$@" >>"$out/$name.log" 2>&1 &
    current=$!
    wait "$current" || status=$?
    current=""
    local seconds=$(($(date +%s) - start)) note=""
    [ ! -f "$out/$name.prompts" ] || note=", sudo's password asked $(cat "$out/$name.prompts") time(s)"
    step_times+=("$(printf '%-11s %4d min %02d s  %s%s' "$name" $((seconds / 60)) $((seconds % 60)) \
        "$([ $status -eq 0 ] && echo passed || echo "FAILED ($status)")" "$note")")
    printf '%s\n' "${step_times[-1]}"
    if [ $status -ne 0 ]; then
        tail -n 40 "$out/$name.log" >&2
        summary
        exit 1
    fi
}
summary() {
    echo "== step times (${cores:-all} cores${cpus:+, CPUs $cpus,} of $(nproc --all); logs in $out)"
    printf '%s\n' "${step_times[@]}"
}

bootstrap() {
    debootstrap --variant=minbase --include=git,ca-certificates,sudo \
        --keyring=/usr/share/keyrings/debian-archive-keyring.gpg bookworm "$base" "$url"
}

# A fresh root from debootstrap's: this machine's apt sources, npm
# configuration, CA certificates and name resolution; the newcomer, whose
# sudo asks for a password; a clean clone of the committed branch.
furnish() {
    cp -a "$base/." "$root/"
    rm -f "$root"/etc/apt/sources.list "$root"/etc/apt/sources.list.d/*
    [ ! -f /etc/apt/sources.list ] || cp /etc/apt/sources.list "$root/etc/apt/"
    find /etc/apt/sources.list.d -maxdepth 1 \( -name '*.list' -o -name '*.sources' \) \
        -exec cp -t "$root/etc/apt/sources.list.d/" {} +
    cp /etc/resolv.conf /etc/hosts "$root/etc/"
    [ ! -d /usr/local/share/ca-certificates ] || cp -rT /usr/local/share/ca-certificates "$root/usr/local/share/ca-certificates"
    chroot "$root" update-ca-certificates >/dev/null
    [ ! -f /etc/npmrc ] || cp /etc/npmrc "$root/etc/npmrc"
    chroot "$root" useradd --create-home --shell /bin/bash newcomer
    echo "newcomer:$password" | chroot "$root" chpasswd
    echo 'newcomer ALL=(ALL:ALL) ALL' >"$root/etc/sudoers.d/newcomer"
    [ ! -f "$HOME/.npmrc" ] || cp "$HOME/.npmrc" "$root/home/newcomer/.npmrc"
    git clone --quiet --no-local --branch "$branch" "$project" "$root/home/newcomer/tarvel"
    (cd "$root/home/newcomer/tarvel" && git checkout --quiet -B main && echo "cloned $branch at $(git log -1 --format='%h %cs')")
    chroot "$root" chown -R newcomer:newcomer /home/newcomer
}

# Runs a command in the root as the newcomer, on a terminal (above), in the
# project's folder, with a newcomer's environment, inside a mount and PID
# namespace of its own and the step's cgroup, in a subshell that becomes
# the terminal (a TERM to it ends the whole namespace). $1: the step's name.
as_newcomer() (
    name=$1
    shift
    for procs in "${cgroup_procs[@]}"; do echo "$BASHPID" >"$procs"; done
    echo "$BASHPID" >"$out/$name.pid"
    PASSWORD=$password exec python3 -c "$terminal" "$out/$name.log" "$out/$name.prompts" \
        unshare --mount --pid --fork --kill-child -- bash -c '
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
            PATH=/usr/local/bin:/usr/bin:/bin TERM=dumb \
            ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=$NODE_EXTRA_CA_CERTS} \
            bash -c "set -e; cd ~/tarvel
$*"' _ "$root" "$@"
)

# The web command until it serves; then every file it built, fetched.
serve_page() {
    set +m  # the server in the step's process group, which an interruption ends
    rm -f "$out/web.pid"
    as_newcomer web 'scripts/web.sh' &
    local job=$! web served=0
    while [ ! -s "$out/web.pid" ]; do sleep 0.1; done
    web=$(cat "$out/web.pid")  # the terminal's, which ends the namespace when told
    for _ in $(seq 1800); do
        if python3 -c 'import urllib.request; urllib.request.urlopen("http://127.0.0.1:8080/", timeout=2)' 2>/dev/null; then
            served=1
            break
        fi
        kill -0 "$web" 2>/dev/null || { echo "the web command ended without serving"; return 1; }
        sleep 1
    done
    [ $served = 1 ] || { echo "nothing served on 127.0.0.1:8080 in 30 minutes"; kill -TERM "$web"; return 1; }
    local status=0
    python3 - "$root/home/newcomer/tarvel/build-web/dist" <<'EOF' || status=$?
import pathlib, sys, urllib.request
dist = pathlib.Path(sys.argv[1])
files = sorted(path for path in dist.rglob("*") if path.is_file())
index = urllib.request.urlopen("http://127.0.0.1:8080/", timeout=10).read()
assert index == (dist / "index.html").read_bytes(), "http://127.0.0.1:8080/ is not build-web/dist/index.html"
for path in files:
    address = "http://127.0.0.1:8080/" + path.relative_to(dist).as_posix()
    served = urllib.request.urlopen(address, timeout=10).read()
    assert served == path.read_bytes(), address + " differs from " + str(path)
print(f"web: http://127.0.0.1:8080/ served all {len(files)} files of build-web/dist/, each as built")
EOF
    kill -TERM "$web"
    wait "$job" 2>/dev/null || true  # the terminal gone, its prompts counted
    return $status
}

# The open command under Xvfb until the window shows; its picture and OK's
# answer, checked.
open_window() {
    unshare --mount --fork -- bash -c '
        mount --make-rprivate /
        mount -t proc proc "$1/proc"
        mount --rbind /dev "$1/dev"
        exec chroot "$1" env DEBIAN_FRONTEND=noninteractive bash -c "apt-get update -qq &&
            apt-get install -y -qq -o Dpkg::Use-Pty=0 --no-install-recommends xvfb x11-utils imagemagick xdotool xclip"
        ' _ "$root" >/dev/null
    as_newcomer open '
        Xvfb :71 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
        export DISPLAY=:71
        scripts/open.sh & app=$!
        id=""
        for _ in $(seq 1800); do
            id=$(xwininfo -root -tree 2>/dev/null | grep -F "(\"tarvel\" \"tarvel\")  677x410+" | awk "{print \$1; exit}")
            [ -n "$id" ] && break
            kill -0 $app 2>/dev/null || { echo "the open command ended"; exit 1; }
            sleep 0.5
        done
        [ -n "$id" ] || { echo "no window in 15 minutes"; exit 1; }
        sleep 2
        import -window "$id" ~/window.png
        differing=$(compare -metric AE ~/window.png docs/window.png ~/window-diff.png 2>&1 || true)
        [ "$differing" = 0 ] || { echo "the window differs from docs/window.png in $differing pixels (~/window-diff.png)"; exit 1; }
        echo "open: the window is docs/window.png, pixel for pixel"
        xdotool windowfocus "$id"
        sleep 0.5
        xdotool mousemove --window "$id" 104 351 click 1  # OK
        sleep 1
        xdotool mousemove --window "$id" 448 211 click 1 key ctrl+a key ctrl+c  # the text area
        sleep 1
        xclip -o -selection clipboard >~/answer.txt
        echo >>~/answer.txt
        build/cli/tarvel-report >~/report.txt
        diff -u ~/report.txt ~/answer.txt || { echo "OK answered otherwise than tarvel-report"; exit 1; }
        echo "open: OK answered what tarvel-report prints, $(wc -l <~/report.txt) lines"
        kill $app $xvfb' || { cp "$root"/home/newcomer/window*.png "$out/" 2>/dev/null; return 1; }
    cp "$root/home/newcomer/window.png" "$out/window.png"
    echo "screenshot: $out/window.png"
}

# How much a step made its root and the checkout grow.
disk=()
measure() {
    local name=$1 before=$2 after checkout
    after=$(du -sxm "$root" | cut -f1)
    checkout=$(du -sxm "$root/home/newcomer/tarvel" | cut -f1)
    disk+=("$(printf '%-11s the root grew by %5d MB (%d MB after), the checkout is %d MB' \
        "$name" $((after - before)) "$after" "$checkout")")
    printf '%s\n' "${disk[-1]}"
}

echo "Fresh Debian 12 roots from $url; the committed $branch; ${cores:-all} cores${cpus:+ (CPUs $cpus)}"
step debootstrap bootstrap
for name in $steps; do
    case $name in
    test | web | open) ;;
    *) echo "$0: no step $name (test, web, open)" >&2; exit 2 ;;
    esac
    [ -z "$root" ] || [ "$keep" = 1 ] || rm -rf --one-file-system "$root"
    root=$(mktemp -d /var/tmp/tarvel-fresh.XXXXXX)
    step "furnish-$name" furnish
    size=$(du -sxm "$root" | cut -f1)
    case $name in
    test) step test as_newcomer test 'scripts/test.sh' ;;
    web) step web serve_page ;;
    open) step open open_window ;;
    esac
    prompts=$(cat "$out/$name.prompts" 2>/dev/null) || { echo "the $name command's prompts were not counted" >&2; exit 1; }
    [ "$prompts" -le 1 ] || { echo "the $name command asked for sudo's password $prompts times" >&2; summary; exit 1; }
    measure "$name" "$size"
done
summary
printf '%s\n' "${disk[@]}"
if [ -f "$out/test.log" ]; then
    echo "== the test command's phases (its own summary)"
    sed -n '/^== all passed/,$p' "$out/test.log"
    echo "the README says: $(tr '\n' ' ' <README.md | grep -o 'included: [0-9]* min [0-9]* s, measured on [0-9-]* with [^(]*' | head -n 1)"
fi
