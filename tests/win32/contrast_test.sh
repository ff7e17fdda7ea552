#!/bin/bash
# orbiterra.exe under a contrast theme: the system colours that Windows' "High Contrast Black"
# sets (black, white, turquoise for the selection), given to a Wine prefix of its own through
# its registry as Windows keeps them; then the window, an open menu and the error dialog
# photographed and read in those colours: every text white on black, the selected entry in the
# selection's colour.
#
#   contrast_test.sh ORBITERRA_EXE DEMO_PICTURE_FOLDER SCREENSHOT_FOLDER
set -u

source "$(dirname "$0")/../e2e/driver.sh"
on_own_display 1400x900 "$0" "$@"

exe=$(realpath "$1")
demo=$(realpath "$2")
shots=$(mkdir -p "$3" && realpath "$3")
work=$(mktemp -d)
source "$(dirname "$0")/../support/checks.sh"
trap 'kill ${wm:-} ${app:-} 2>/dev/null; wineserver -k 2>/dev/null; rm -rf "$work"' EXIT

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
loader=$("$(dirname "$0")/wine.sh" --loader "$exe")
"$loader" wineboot -i >/dev/null 2>&1

background="0 0 0"
text="255 255 255"
selection="26 235 255"
declare -A colours=(
  [Background]=$background [ButtonFace]=$background [Window]=$background [Menu]=$background [MenuBar]=$background
  [ButtonText]=$text [WindowText]=$text [MenuText]=$text [WindowFrame]=$text [CaptionText]=$text
  [Highlight]=$selection [MenuHilight]=$selection [HighlightText]=$background [HotTrackingColor]=$selection
  [GrayText]="63 242 0"
)
for name in "${!colours[@]}"; do
  "$loader" reg add 'HKCU\Control Panel\Colors' /v "$name" /t REG_SZ /d "${colours[$name]}" /f >/dev/null 2>&1
done
wineserver -w
check "the prefix keeps the theme's colours" \
  eval '"$loader" reg query "HKCU\\Control Panel\\Colors" /v Window 2>/dev/null | tr -d "\r" | grep -q "REG_SZ *0 0 0$"'

folder="$work/pictures"
mkdir -p "$folder" && cp "$demo"/*.png "$folder" && rm "$folder/mars.png"
printf '#!/bin/sh\nexec %s "%s"\n' "$loader" "$exe" > "$work/orbiterra"
chmod +x "$work/orbiterra"
binary="$work/orbiterra"
start_window_manager

# How many pixels of the rectangle X Y W H of the client area in screenshot NAME are near the
# colour R G B (within 25 % of each channel's range), as the body of a glyph drawn in it is.
pixels_near() { # X Y W H NAME "R G B"
  crop "$1" "$2" "$3" "$4" "$5" "$work/area.png"
  local rgb
  rgb="rgb($(echo "$6" | tr ' ' ','))"
  convert "$work/area.png" -fuzz 25% -fill black +opaque "$rgb" -fill white -opaque "$rgb" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
# Whether the rectangle shows text in the theme's text colour on its background: some pixels of
# the one, most of the other.
text_on_background() { # X Y W H NAME
  local texts backgrounds
  texts=$(pixels_near "$@" "$text")
  backgrounds=$(pixels_near "$@" "$background")
  [ "$texts" -ge 20 ] && [ "$backgrounds" -ge $(($3 * $4 / 2)) ] ||
    { echo "($texts pixels of the text's colour, $backgrounds of the background's, in $3 x $4)"; false; }
}

echo "== the window"
if start_program "$folder"; then
  name_shown() { text_on_background "$name_left" "$name_top" 100 30 "$1"; }
  memo_written() { text_on_background $((memo_left + 5)) $((memo_top + 5)) $((memo_width - 11)) $((memo_height - 10)) "$1"; }
  choose 1 1
  check "Saturn > Bild: the name shows white on black" screenshot_when contrast-saturn name_shown
  choose 4 0
  check "Venus > Information: the memo's text shows white on black" screenshot_when contrast-window memo_written
  check "the window's background is the theme's" [ "$(background_of contrast-window)" = "srgb(0,0,0)" ]
  check "the menu bar's captions show white on black" eval 'text_on_background 0 $((-menu_height)) 400 "$menu_height" contrast-window'

  echo "== an open menu"
  xdotool key --delay 60 alt Down
  menu_shows_selection() {
    [ "$(pixels_near 0 0 200 80 "$1" "$selection")" -ge 200 ] && [ "$(pixels_near 0 0 200 80 "$1" "$text")" -ge 20 ]
  }
  check "the selected entry shows in the theme's selection colour, the other one white" \
    screenshot_when contrast-menu menu_shows_selection
  xdotool key Escape Escape

  echo "== the error dialog"
  choose 0 1
  dialog=$(find_window "$dialog_caption" 30)
  check "Mars > Bild without mars.png opens the error dialog" [ -n "$dialog" ]
  if [ -n "$dialog" ]; then
    wait_until 10 is_focused "$dialog"
    screenshot contrast-dialog
    eval "$(xwininfo -id "$dialog" | awk -F: '/Absolute upper-left X/ {print "dialog_x=" $2+0} /Absolute upper-left Y/ {print "dialog_y=" $2+0} /Width/ {print "dialog_width=" $2+0} /Height/ {print "dialog_height=" $2+0}')"
    # In the screenshot's own pixels: the dialog's place less the client area's.
    check "the dialog's text and buttons show white on black" \
      text_on_background $((dialog_x - client_x)) $((dialog_y - client_y - menu_height)) "$dialog_width" "$dialog_height" contrast-dialog
    xdotool key Escape
    wait_until 10 no_window_titled "$dialog_caption"
  fi
  wmctrl -i -c "$window"
  wait_for_exit 20
  check "the program ends with exit code 0 ($exit_code)" [ "$exit_code" = 0 ]
else
  check "the program opens its window" false
fi
report
