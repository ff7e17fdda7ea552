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
xvfb-run -a -s "-screen 0 1400x900x24" bash -c '
  "$1" & program=$!
  for _ in $(seq 50); do xwininfo -root -tree | grep -q "\"Orbiterra\"" && break; sleep 0.1; done
  sleep 1
  import -window root "$2"
  kill $program' _ "$build/src/orbiterra" "$shot"
echo "No display: Orbiterra ran on Xvfb; its window after start-up is in $shot"
