#!/bin/bash
# Installs what is missing, builds, and opens Orbiterra with the demo pictures' folder as its
# current directory. Without a display it runs on Xvfb, saves a screenshot after start-up and
# prints where.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$top/scripts/setup.sh" run
cmake --preset linux -DORBITERRA_TESTS=OFF
cmake --build --preset linux
build="$top/build"

cd "$top/demo"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/src/orbiterra"
fi

shot="$build/screenshot-start.png"
step "showing the window on Xvfb" "Run the program on a display to see what it says."
# The end-to-end tests' own wait: the window mapped and active under a window manager, then
# screenshots until one shows it painted with its empty memo.
"$top/scripts/with_xvfb.sh" 1400x900 bash -c '
  source "$1/tests/e2e/driver.sh"
  binary=$2 shots=$(dirname "$3") work=$(mktemp -d)
  trap '"'"'kill $app $wm 2>/dev/null; rm -rf "$work"'"'"' EXIT
  start_window_manager || { echo "Orbiterra: openbox did not start on Xvfb" >&2; exit 1; }
  start_program "$1/demo" || { echo "Orbiterra: its window did not appear" >&2; exit 1; }
  screenshot_when "$(basename "$3" .png)" memo_is_empty || { echo "Orbiterra: its window was not painted" >&2; exit 1; }
' _ "$top" "$build/src/orbiterra" "$shot"
echo "No display: Orbiterra ran on Xvfb; its window after start-up is in $shot"
