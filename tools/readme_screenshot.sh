#!/bin/bash
# Makes the README's screenshot: the real program on Xvfb, Jupiter > Information and then
# Jupiter > Bild chosen with real input, the window cut out with its frame.
#
#   tools/readme_screenshot.sh ORBITERRA_BINARY OUTPUT_PNG
set -eu
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/errors.sh"

source "$(dirname "$0")/../tests/e2e/driver.sh"
on_own_display 1400x900 "$0" "$@"

top=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "$1")
output=$(realpath "$2")

start_window_manager
work=$(mktemp -d)
shots=$work
trap 'kill $wm ${app:-} 2>/dev/null; rm -rf "$work"' EXIT
start_program "$top/demo"
choose 2 0
screenshot_when information memo_has_text
choose 2 1
screenshot_when picture picture_shown "$top/demo/jupiter.png"
read -r left right top_border bottom <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
import -window root -crop "$((width + left + right))x$((height + top_border + bottom))+$((client_x - left))+$((client_y - top_border))" +repage "$output"
echo "wrote $output"
