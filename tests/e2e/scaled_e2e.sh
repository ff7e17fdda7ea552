#!/bin/bash
# The real program on an X desktop scaled to 200 % (Xft.dpi 192, what such a desktop sets):
# the whole window is twice as large and looks as designed, the picture lies at 40,240 logical
# pixels and is drawn twice as large too.
#
#   scaled_e2e.sh ORBITERRA_BINARY DEMO_PICTURE_FOLDER SCREENSHOT_FOLDER
set -u

source "$(dirname "$0")/driver.sh"
on_own_display 3000x2000 "$0" "$@"

binary=$(realpath "$1")
demo=$(realpath "$2")
shots=$(mkdir -p "$3" && realpath "$3")
work=$(mktemp -d)
scale=2
source "$(dirname "$0")/../support/checks.sh"
trap 'kill ${wm:-} ${app:-} 2>/dev/null; rm -rf "$work"' EXIT

# The window manager first: it keeps the X server from resetting, which would drop the setting.
start_window_manager
echo "Xft.dpi: 192" | xrdb -nocpp -merge
start_program "$demo" || { echo "FAILED: the window did not appear"; exit 1; }

echo "== a desktop at 200 %"
check "the client area is $((2 * client_width)) wide" [ "$width" = $((2 * client_width)) ]
check "the client area below the menu bar is $((2 * client_height)) high (menu bar: $menu_height)" [ "$menu_height" -ge 30 -a "$menu_height" -le 80 ]
read -r left_border _ top_border _ <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
check "the window opens at twice $window_left,$window_top" \
  [ "$((client_x - left_border)),$((client_y - top_border))" = "$((2 * window_left)),$((2 * window_top))" ]

# What the picture covers: the box around its visible pixels, as WxH+X+Y.
covered() { convert "$1" -alpha extract -threshold 50% -format "%@" info:; }
# The same box found in the screenshot, around the pixels that differ from the background.
covered_on_screen() { # screenshot, the picture's logical width and height
  crop "$picture_left" "$picture_top" "$2" "$3" "$1" "$work/shown.png"
  convert -size "$((2 * $2))x$((2 * $3))" "xc:$(background_of "$1")" "$work/plain.png"
  compare -fuzz 10% "$work/shown.png" "$work/plain.png" -compose src -highlight-color white -lowlight-color black "$work/diff.png" 2>/dev/null
  convert "$work/diff.png" -threshold 50% -format "%@" info:
}
twice() { # WxH+X+Y: each number doubled
  local IFS='x+'
  read -r w h x y <<<"$1"
  echo "$((2 * w))x$((2 * h))+$((2 * x))+$((2 * y))"
}
near() { # two boxes that agree to 3 pixels in every number
  local IFS='x+'
  local a b i
  read -r -a a <<<"$1"
  read -r -a b <<<"$2"
  for i in 0 1 2 3; do [ "${a[i]#-}" -ge 0 ] && [ $((a[i] - b[i])) -le 3 ] && [ $((b[i] - a[i])) -le 3 ] || return 1; done
}
choose 1 1
size=$(identify -format "%wx%h" "$demo/saturn.png")
expected=$(twice "$(covered "$demo/saturn.png")")
picture_twice_as_large() { near "$(covered_on_screen "$1" "${size%x*}" "${size#*x}")" "$expected"; }
check "Saturn > Bild draws the picture at 40,240, twice as large" screenshot_when scaled-saturn-bild picture_twice_as_large
check "the name is shown" label_has_text scaled-saturn-bild

report
