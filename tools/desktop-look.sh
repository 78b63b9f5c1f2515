#!/usr/bin/env bash
# Looks at the installed program on a real desktop under Xvfb: xfwm4 with
# xfce4-panel (or DESKTOP=openbox: openbox with tint2). Starts tarvel from
# its desktop entry, puts another window on top of it, and writes to OUT_DIR
# (default desktop-look/):
#   panel.png      the desktop with the taskbar, Tarvel behind another window
#   alt-tab.png    Alt+Tab held down
#   window.png     Tarvel brought back to the front
#   dark.png       Tarvel under QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
#   menu.png       the right-click menu of the field Label_q
# and prints what xprop says of the window (type, transient-for, icon sizes).
# Needs the package installed (scripts/package.sh, then apt-get install).
# Packages: xvfb xfwm4 xfce4-panel openbox tint2 xdotool x11-utils imagemagick
# dbus-x11 libglib2.0-bin qt6-gtk-platformtheme gnome-themes-extra.
set -euo pipefail
out=${1:-desktop-look}
mkdir -p "$out"
[ -x /usr/bin/tarvel ] || { echo "install the package first" >&2; exit 1; }

. "$(dirname "$0")/../scripts/lib.sh"
start_display
pids=("$XVFB_PID")
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")

if [ "${DESKTOP:-xfce}" = openbox ]; then
    openbox >/dev/null 2>&1 & pids+=($!)
    sleep 1
    tint2 >/dev/null 2>&1 & pids+=($!)
else
    xfwm4 >/dev/null 2>&1 & pids+=($!)
    sleep 1
    xfce4-panel >/dev/null 2>&1 & pids+=($!)
fi
sleep 2

window_of() {  # the first window of a class, waiting for it
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --class "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}

export LANG=ru_RU.UTF-8
gio launch /usr/share/applications/ru.tarvel.Tarvel.desktop & pids+=($!)
tarvel=$(window_of tarvel)
[ -n "$tarvel" ] || { echo "tarvel's window did not appear" >&2; exit 1; }
sleep 1
echo "== xprop of tarvel's window"
xprop -id "$tarvel" _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR _NET_WM_STATE WM_CLASS WM_NORMAL_HINTS _MOTIF_WM_HINTS |
    sed 's/^/  /'
echo "  icon sizes: $(xprop -len 4000000 -id "$tarvel" _NET_WM_ICON | grep -oE 'Icon \([0-9]+ x [0-9]+\)' | tr '\n' ' ')"

# Another window on top of it.
xmessage -geometry 700x450+340+180 "Another window, on top of Tarvel" & pids+=($!)
sleep 1.5
import -window root "$out/panel.png"

xdotool keydown alt key Tab
sleep 1
import -window root "$out/alt-tab.png"
xdotool keyup alt
sleep 0.5
xdotool windowactivate "$tarvel" 2>/dev/null || true
sleep 1
import -window root "$out/window.png"

# The field Label_q's context menu (the field is at 16, 299 in the window).
x=$(xwininfo -id "$tarvel" | awk '/Absolute upper-left X/ {print $NF}')
y=$(xwininfo -id "$tarvel" | awk '/Absolute upper-left Y/ {print $NF}')
xdotool mousemove $((x + 100)) $((y + 309)) click 3
sleep 1
import -window root "$out/menu.png"
xdotool key Escape

# A dark theme, for a second instance.
kill "$(pgrep -x tarvel)" 2>/dev/null || true
sleep 0.5
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark tarvel & pids+=($!)
dark=$(window_of tarvel)
sleep 1.5
import -window "$dark" "$out/dark.png"
echo "screenshots in $out/"
