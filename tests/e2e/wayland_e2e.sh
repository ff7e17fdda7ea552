#!/bin/bash
# End-to-end in a Wayland session: the real program on weston's headless backend, started with
# the variables such a session sets (WAYLAND_DISPLAY, XDG_SESSION_TYPE=wayland, and DISPLAY
# where XWayland runs) and no QT_QPA_PLATFORM. With XWayland it runs on X11 and opens at
# 607,40; without it, on native Wayland, where the compositor places it. A global-menu service
# runs on the session bus, as on a desktop that moves menu bars into its panel, and the menu bar
# must stay in the window. No input reaches a Wayland client from outside, so the test drives
# the program through its accessibility tree (AT-SPI), as a screen reader does, and reads
# weston's scene graph for where the window lies.
#
#   wayland_e2e.sh ORBITERRA_BINARY DEMO_PICTURE_FOLDER SCREENSHOT_FOLDER xwayland|wayland
set -u

here=$(cd "$(dirname "$0")" && pwd)
# Everything below talks to the accessibility bus of a session bus of its own, in a runtime
# folder of its own: the session bus starts the accessibility bus with the folder it was given,
# and two tests at once would otherwise meet in one.
if [ -z "${ORBITERRA_OWN_BUS:-}" ]; then
  runtime=$(mktemp -d)
  XDG_RUNTIME_DIR="$runtime" dbus-run-session -- env ORBITERRA_OWN_BUS=1 "$0" "$@" 2>&1
  status=$?
  rm -rf "$runtime"
  exit $status
fi

source "$here/driver.sh"
source "$here/../support/checks.sh"

binary=$(realpath "$1")
demo=$(realpath "$2")
shots=$(mkdir -p "$3" && realpath "$3")
mode=$4
work=$(mktemp -d)
accessibility() { /usr/bin/python3 "$here/accessibility.py" "$@"; }
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

socket=orbiterra-test
weston_options=(--backend=headless-backend.so --use-pixman --width=1400 --height=900 --socket="$socket"
                --idle-time=0 --debug --log="$work/weston.log")
compositor_in=()
if [ "$mode" = xwayland ]; then
  weston_options+=(--xwayland)
  # XWayland puts its socket where every X server does; Xvfb makes the folder on other machines.
  [ -d /tmp/.X11-unix ] || { mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix; }
  # weston takes the first display number without a live lock file whose abstract socket is
  # free, and gives up where that number's socket file cannot be made: one left behind in the
  # machine's folder by a server of another user's that ended unasked, which this user may not
  # remove. So its folder for them is its own (a mount namespace, through a user namespace in
  # which it may mount one); its clients find XWayland by the abstract socket.
  compositor_in=(unshare --user --map-root-user --mount sh -c 'mount -t tmpfs tmpfs /tmp/.X11-unix && exec "$@"' own-x11-folder)
fi
"${compositor_in[@]}" weston "${weston_options[@]}" >"$work/weston.out" 2>&1 &
compositor=$!
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  kill "$compositor" ${registrar:-} 2>/dev/null
  wait "$compositor" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
wait_until 30 [ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "FAILED: weston did not start"; cat "$work/weston.log"; exit 1; }
session=(WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland)
if [ "$mode" = xwayland ]; then
  x_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | tail -n 1; }
  xwayland_listens() { [ -n "$(x_display)" ]; }
  wait_until 30 xwayland_listens || { echo "FAILED: XWayland did not start"; cat "$work/weston.log"; exit 1; }
  session+=(DISPLAY="$(x_display)")
fi

bus() { gdbus call --session "$@"; }
# A screen reader switches the programs' accessibility on through the accessibility bus.
wait_until 30 bus --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress >/dev/null 2>&1
bus --dest org.a11y.Bus --object-path /org/a11y/bus --method org.freedesktop.DBus.Properties.Set \
  org.a11y.Status IsEnabled "<true>" >/dev/null
# The global-menu service that KDE Plasma and Unity run: a toolkit that sees it hands its menu
# bars to the panel.
/usr/bin/python3 -c 'from gi.repository import Gio, GLib
Gio.bus_own_name(Gio.BusType.SESSION, "com.canonical.AppMenu.Registrar", 0, None, None, None)
GLib.MainLoop().run()' &
registrar=$!
global_menu_runs() { bus --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.NameHasOwner com.canonical.AppMenu.Registrar | grep -q true; }
wait_until 30 global_menu_runs || { echo "FAILED: the global-menu service did not start"; exit 1; }

# The top-level views weston shows for the window, one line each: "x y role".
views() {
  WAYLAND_DISPLAY="$socket" timeout 10 weston-debug scene-graph 2>/dev/null | awk '
    /View [0-9]+ \(role / && /top-level window .Orbiterra./ { role = $4; sub(/,$/, "", role); wanted = 1; next }
    wanted && /position:/ { gsub(/[(),]/, " "); print $2, $3, role; wanted = 0 }'
}
window_is_shown() { [ -n "$(views)" ]; }

echo "== $mode: start-up"
folder="$work/pictures"
mkdir -p "$folder" && cp "$demo"/*.png "$folder"
started=$(milliseconds)
(cd "$folder" && exec env "${session[@]}" "$binary") &
app=$!
check "the window appears in the accessibility tree" accessibility window "$(stretched 60)"
startup_ms=$(($(milliseconds) - started))
check "and on the compositor's screen" wait_until 30 window_is_shown
if [ "$mode" = xwayland ]; then
  x_window_exists() { [ -n "$(DISPLAY="$(x_display)" xdotool search --name '^Orbiterra$' 2>/dev/null)" ]; }
  check "the program chose X11 through XWayland" wait_until 10 x_window_exists
  # weston draws the frames of X11 windows itself, with a shadow of 32 pixels around them.
  read -r view_x view_y _ <<<"$(views | head -n 1)"
  check "the window frame opens at $window_left,$window_top ($((view_x + 32)),$((view_y + 32)))" \
    [ "$((view_x + 32)),$((view_y + 32))" = "$window_left,$window_top" ]
else
  check "the program runs on native Wayland" [ "$(views | awk '{print $3}' | sort -u)" = xdg_toplevel ]
fi
check "the menu bar stays in the window, above the client area of ${client_width}x$client_height" accessibility menubar-in-window "$(stretched 10)"

echo "== $mode: Saturn > Bild"
check "Saturn > Bild can be chosen" accessibility choose "$(stretched 10)" Saturn Bild
check "the label shows Saturn" accessibility label Saturn "$(stretched 30)"
check "the picture box takes the picture's size" accessibility picture "$(identify -format %wx%h "$demo/saturn.png")" "$(stretched 30)"
check "a screen reader reads the text box, the name and the picture named Saturn" accessibility names Saturn "$(stretched 10)"
(cd "$work" && WAYLAND_DISPLAY="$socket" weston-screenshooter >/dev/null 2>&1 && mv wayland-screenshot-*.png "$shots/$mode-saturn-bild.png")
check "a screenshot of the screen is taken" [ -s "$shots/$mode-saturn-bild.png" ]

echo "== $mode: Beenden"
check "Beenden can be chosen" accessibility choose "$(stretched 10)" Beenden
wait_for_exit 30
check "Beenden ends the program with exit code 0" [ "$exit_code" = 0 ]

report
