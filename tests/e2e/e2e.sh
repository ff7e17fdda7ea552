#!/bin/bash
# End-to-end: the real program on Xvfb under a window manager, driven with real input
# (xdotool), judged by window properties, screenshot pixels and exit codes.
#
#   e2e.sh ORBITERRA_BINARY DEMO_PICTURE_FOLDER SCREENSHOT_FOLDER
#
# ORBITERRA_BINARY may be orbiterra.exe: it then runs under Wine (in $WINEPREFIX when set).
# ORBITERRA_SCREEN_READER_PROBE, where set, is tests/win32/screen_reader_probe.exe of the same
# build: the window and the dialog are then also read as a screen reader reads them.
# The screenshots stay in SCREENSHOT_FOLDER; tests/e2e/README.md says what to look for.
set -u

source "$(dirname "$0")/driver.sh"
on_own_display 1400x900 "$0" "$@"

binary=$(realpath "$1")
demo=$(realpath "$2")
shots=$(mkdir -p "$3" && realpath "$3")
work=$(mktemp -d)

source "$(dirname "$0")/../support/checks.sh"
start_window_manager

case "$binary" in
  *.exe)
    export WINEDEBUG=-all
    wineboot -i >/dev/null 2>&1
    loader=$("$(dirname "$0")/../win32/wine.sh" --loader "$binary")
    printf '#!/bin/sh\nexec %s "%s"\n' "$loader" "$binary" > "$work/orbiterra"
    chmod +x "$work/orbiterra"
    binary="$work/orbiterra"
    "$loader" wineboot -i >/dev/null 2>&1
    under_wine=1
    ;;
esac
cleanup() {
  kill "$wm" 2>/dev/null
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# reads_as form LABEL PICTURE | reads_as dialog | reads_as menu: what a screen reader reads matches
# tests/expected.json (tests/win32/screen_reader_check.py); the last reading that did not is in
# $work/read.
reads_as() {
  local title=$caption
  [ "$1" = dialog ] && title=$dialog_caption
  "$("$(dirname "$0")/../win32/wine.sh" --loader "$ORBITERRA_SCREEN_READER_PROBE")" \
    "$ORBITERRA_SCREEN_READER_PROBE" "$1" "$title" 2>"$work/read" \
    | /usr/bin/python3 "$(dirname "$0")/../win32/screen_reader_check.py" "$@" >>"$work/read" 2>&1
}
read_as() {
  local what=$1
  shift
  [ -n "${ORBITERRA_SCREEN_READER_PROBE:-}" ] || return 0
  local matched=false
  wait_until 10 reads_as "$@" && matched=true
  check "a screen reader reads $what" $matched
  $matched || cat "$work/read"
}

# Starts the program in folder $1; the test cannot go on without its window. Keys go to it only
# once it has painted itself: under Wine, keys typed between the window's mapping and Wine
# making it the foreground window are lost.
start() {
  start_program "$1" || { echo "FAILED: the window did not appear"; exit 1; }
  screenshot_when started memo_is_empty || { echo "FAILED: the window was not painted"; exit 1; }
}

no_error_dialog() { no_window_titled "$dialog_caption"; }
# The error dialog, once it is there and has the keyboard; nothing if it does not come.
focused_error_dialog() {
  local dialog
  dialog=$(find_window "$dialog_caption" 30)
  [ -n "$dialog" ] && wait_until 10 is_focused "$dialog" && echo "$dialog"
}

if [ -z "${under_wine:-}" ]; then
  echo "== without a display"
  env -u DISPLAY -u WAYLAND_DISPLAY "$binary" > "$work/no-display.out" 2>&1
  no_display_exit=$?
  check "without a display the program ends with exit code 1 ($no_display_exit)" [ "$no_display_exit" = 1 ]
  said=$(cat "$work/no-display.out")
  check "and says so in one line: orbiterra: cannot connect to a display (what it tried)" \
    eval '[ "$(wc -l < "$work/no-display.out")" = 1 ] && [[ $said =~ ^orbiterra:\ cannot\ connect\ to\ a\ display\ \(.+\)$ ]]'
  if [ -n "${ORBITERRA_NO_DISPLAY_LINE:-}" ]; then
    check "in the backend's own words: $ORBITERRA_NO_DISPLAY_LINE" [ "$said" = "$ORBITERRA_NO_DISPLAY_LINE" ]
  fi
fi

echo "== start-up, information and pictures"
folder="$work/pictures"
mkdir -p "$folder" && cp "$demo"/*.png "$folder"
start "$folder"
check "the window is painted with an empty memo" screenshot_when start memo_is_empty
check "no dialog at start-up" no_error_dialog
check "window title is $caption" [ "$(xdotool getwindowname "$window")" = "$caption" ]
check "client area is $client_width wide" [ "$width" = "$client_width" ]
check "client area below a menu bar of 15 to 40 pixels is $client_height high" [ "$menu_height" -ge 15 -a "$menu_height" -le 40 ]
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r left_border _ top_border _ <<<"$extents"
frame="$((client_x - left_border)),$((client_y - top_border))"
if [ -z "${under_wine:-}" ]; then
  check "window frame opens at $window_left,$window_top" [ "$frame" = "$window_left,$window_top" ]
else
  # Wine places the Windows frame at its place and the window manager's frame around what lies
  # inside it.
  check "window frame opens near $window_left,$window_top ($frame)" \
    [ "$((client_x - left_border - window_left))" -le 8 -a "$((client_y - top_border - window_top))" -le 8 ]
fi
check "picture box starts empty" area_is_background "$picture_left" "$picture_top" "$picture_width" "$picture_height" start
read_as "the menu bar: every planet with Information and Bild, then Beenden" menu

choose 0 0
check "Mars > Information writes the memo" screenshot_when mars-information memo_has_text

choose 1 1
check "Saturn > Bild shows the picture unscaled at 40,240" screenshot_when saturn-bild picture_shown "$demo/saturn.png"
check "Saturn > Bild shows the name" label_has_text saturn-bild
read_as "the text box, the name Saturn and the picture named Saturn" form Saturn Saturn

choose 1 0
check "Saturn > Information empties the picture box" screenshot_when saturn-information area_is_background "$picture_left" "$picture_top" 280 150
check "Saturn > Information writes its text" memo_changed mars-information saturn-information
check "Saturn > Information keeps the name" label_has_text saturn-information
read_as "the empty picture box without a name" form Saturn ""

for planet in 0:mars 2:jupiter 3:uranus 4:venus; do
  choose "${planet%%:*}" 1
  check "${planet#*:} picture shown" screenshot_when "${planet#*:}-bild" picture_shown "$demo/${planet#*:}.png"
done

choose 4 0
check "Venus > Information writes the memo" screenshot_when venus-information memo_changed saturn-information
check "Venus > Information keeps the Venus picture" picture_shown "$demo/venus.png" venus-information

echo "== a missing picture, answered with Escape"
rm "$folder/mars.png"
choose 0 1
dialog=$(focused_error_dialog)
screenshot error-dialog
check "a missing picture opens the error dialog, which takes the keyboard" [ -n "$dialog" ]
read_as "the dialog as an alert with its symbol, text and buttons" dialog
xdotool key Escape
check "Escape closes the dialog" wait_until 10 no_error_dialog
choose 3 0
check "the window still works after OK" screenshot_when after-error memo_changed venus-information
check "the old picture stays after the failed load" picture_shown "$demo/venus.png" after-error

echo "== Beenden"
choose 5
wait_for_exit 20
check "Beenden ends the program with exit code 0" [ "$exit_code" = 0 ]

echo "== the close button (Alt+F4)"
start "$folder"
xdotool key alt+F4
wait_for_exit 20
check "closing the window ends the program with exit code 0" [ "$exit_code" = 0 ]
# A program left running would be taken for the next one's window.
[ -n "$app" ] && { kill "$app"; wait "$app"; app=; } 2>/dev/null

# A close request from the window manager while the menu is active from the keyboard.
close_in_menu_mode() { # KEYS THAT MAKE THE MENU ACTIVE, HOW THE CLOSE IS ASKED FOR
  start "$folder"
  screenshot_when menu-inactive memo_is_empty
  xdotool key --delay 60 $1
  screenshot_when menu-active window_changed menu-inactive || { echo "the menu did not become active"; return 1; }
  case "$2" in
    button) wmctrl -i -c "$window" ;;
    alt+F4) xdotool key alt+F4 ;;
  esac
  wait_for_exit 20
  [ "$exit_code" = 0 ] && return
  echo "exit code: $exit_code"
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=
  return 1
}
echo "== closing while the menu is active"
check "Alt Down (the first menu open), then the close button: exit code 0" close_in_menu_mode "alt Down" button
if [ -n "${under_wine:-}" ]; then
  # Qt shows no sign of a menu bar made active without a menu open, so only this backend's
  # bar-only menu mode can be waited for.
  check "F10, then the close button: exit code 0" close_in_menu_mode F10 button
  check "Alt, then the close button: exit code 0" close_in_menu_mode alt button
  check "Alt, then Alt+F4: exit code 0" close_in_menu_mode alt alt+F4
fi

echo "== Abort in the error dialog"
empty="$work/empty"
mkdir -p "$empty"
start "$empty"
check "no dialog at start-up without pictures" no_error_dialog
choose 2 1
check "Jupiter > Bild without its picture opens the error dialog" [ -n "$(focused_error_dialog)" ]
xdotool key --delay 100 Tab space
wait_for_exit 20
check "Abort ends the program at once with exit code 0" [ "$exit_code" = 0 ]
check "no further dialog after Abort" no_error_dialog

report
