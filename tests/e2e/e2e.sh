#!/bin/bash
# End-to-end: the real program on Xvfb under a window manager, driven with real input
# (xdotool), judged by window properties, screenshot pixels and exit codes.
#
#   e2e.sh ORBITERRA_BINARY DEMO_PICTURE_FOLDER SCREENSHOT_FOLDER
#
# ORBITERRA_BINARY may be orbiterra.exe: it then runs under Wine (in $WINEPREFIX when set).
# The screenshots stay in SCREENSHOT_FOLDER; tests/e2e/README.md says what to look for.
set -u

if [ -z "${ORBITERRA_E2E_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1400x900x24" env ORBITERRA_E2E_DISPLAY=1 "$0" "$@"
fi

binary=$(realpath "$1")
demo=$(realpath "$2")
shots=$(mkdir -p "$3" && realpath "$3")
work=$(mktemp -d)

source "$(dirname "$0")/driver.sh"
source "$(dirname "$0")/../support/checks.sh"
start_window_manager

# Where "Beenden" sits in the menu bar, from the client area's left edge: the menu fonts differ.
beenden_x=296
case "$binary" in
  *.exe)
    export WINEDEBUG=-all
    wineboot -i >/dev/null 2>&1
    printf '#!/bin/sh\nexec wine "%s"\n' "$binary" > "$work/orbiterra"
    chmod +x "$work/orbiterra"
    binary="$work/orbiterra"
    beenden_x=244
    under_wine=1
    ;;
esac
cleanup() {
  kill "$wm" 2>/dev/null
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

memo_has_text() { crop 45 45 450 118 "$1" "$work/memo.png"; [ "$(dark_pixels "$work/memo.png")" -gt 300 ]; }
# An empty memo shows at most its text cursor.
memo_is_empty() { crop 45 45 450 118 "$1" "$work/memo.png"; [ "$(dark_pixels "$work/memo.png")" -lt 40 ]; }
label_has_text() { crop 80 207 150 30 "$1" "$work/label.png"; [ "$(dark_pixels "$work/label.png")" -gt 100 ]; }

no_error_dialog() { [ -z "$(find_window orbiterra 1)" ]; }

echo "== start-up, information and pictures"
folder="$work/pictures"
mkdir -p "$folder" && cp "$demo"/*.png "$folder"
start_program "$folder"
screenshot start
check "no dialog at start-up" no_error_dialog
check "window title is Orbiterra" [ "$(xdotool getwindowname "$window")" = Orbiterra ]
check "client area is 712 wide" [ "$width" = 712 ]
check "client area below a menu bar of 15 to 40 pixels is 439 high" [ "$menu_height" -ge 15 -a "$menu_height" -le 40 ]
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r left_border _ top_border _ <<<"$extents"
frame="$((client_x - left_border)),$((client_y - top_border))"
if [ -z "${under_wine:-}" ]; then
  check "window frame opens at 607,40" [ "$frame" = "607,40" ]
else
  # Wine places the Windows frame at 607,40 and the window manager's frame around what lies
  # inside it.
  check "window frame opens near 607,40 ($frame)" [ "$((client_x - left_border - 607))" -le 8 -a "$((client_y - top_border - 40))" -le 8 ]
fi
check "memo starts empty" memo_is_empty start
check "picture box starts empty" area_is_background 40 240 90 90 start

choose 0 0
screenshot mars-information
check "Mars > Information writes the memo" memo_has_text mars-information

choose 1 1
screenshot saturn-bild
check "Saturn > Bild shows the picture unscaled at 40,240" picture_shown "$demo/saturn.png" saturn-bild
check "Saturn > Bild shows the name" label_has_text saturn-bild

choose 1 0
screenshot saturn-information
check "Saturn > Information empties the picture box" area_is_background 40 240 280 150 saturn-information
check "Saturn > Information keeps the name" label_has_text saturn-information

for planet in 0:mars 2:jupiter 3:uranus 4:venus; do
  choose "${planet%%:*}" 1
  screenshot "${planet#*:}-bild"
  check "${planet#*:} picture shown" picture_shown "$demo/${planet#*:}.png" "${planet#*:}-bild"
done

choose 4 0
screenshot venus-information
check "Venus > Information writes the memo beside the Venus picture" memo_has_text venus-information

echo "== a missing picture, answered with Escape"
rm "$folder/mars.png"
choose 0 1
dialog=$(find_window orbiterra)
screenshot error-dialog
check "a missing picture opens the error dialog" [ -n "$dialog" ]
xdotool key Escape
sleep 0.5
check "Escape closes the dialog" no_error_dialog
choose 3 0
screenshot after-error
check "the window still works after OK" memo_has_text after-error
check "the old picture stays after the failed load" picture_shown "$demo/venus.png" after-error

echo "== Beenden"
xdotool mousemove $((client_x + beenden_x)) $((client_y + menu_height / 2)) click 1
wait_for_exit 5
check "Beenden ends the program with exit code 0" [ "$exit_code" = 0 ]

echo "== the close button (Alt+F4)"
start_program "$folder"
xdotool key alt+F4
wait_for_exit 5
check "closing the window ends the program with exit code 0" [ "$exit_code" = 0 ]

echo "== Abort in the error dialog"
empty="$work/empty"
mkdir -p "$empty"
start_program "$empty"
check "no dialog at start-up without pictures" no_error_dialog
choose 2 1
check "Jupiter > Bild without its picture opens the error dialog" [ -n "$(find_window orbiterra)" ]
xdotool key --delay 100 Tab space
wait_for_exit 5
check "Abort ends the program at once with exit code 0" [ "$exit_code" = 0 ]
check "no further dialog after Abort" no_error_dialog

report
