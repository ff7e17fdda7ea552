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
# The screenshot is taken once the window is mapped and painted (more than a few colours in
# it) and two screenshots in a row agree; each wait has a deadline of a minute.
"$top/scripts/with_xvfb.sh" 1400x900 bash -c '
  "$1" & program=$!
  wait_for() { # WHAT COMMAND...
    local what=$1 deadline=$((SECONDS + 60))
    shift
    until "$@"; do
      kill -0 $program 2>/dev/null || { echo "Orbiterra ended before $what" >&2; exit 1; }
      [ $SECONDS -lt $deadline ] || { echo "Orbiterra: no $what within 60 s" >&2; exit 1; }
      sleep 0.2
    done
  }
  shown() { xwininfo -name Orbiterra 2>/dev/null | grep -q "Map State: IsViewable"; }
  geometry() { xwininfo -name Orbiterra | awk -F: "/Absolute upper-left X/ {x=\$2+0} /Absolute upper-left Y/ {y=\$2+0}
    /Width/ {w=\$2+0} /Height/ {h=\$2+0} END {print w \"x\" h \"+\" x \"+\" y}"; }
  painted_and_still() {
    local next=${2%.png}-next.png colours
    import -window root "$next" || return 1
    colours=$(convert "$next" -crop "$(geometry)" -format %k info:)
    cmp -s "$2" "$next" && [ "$colours" -gt 16 ] && return 0
    mv "$next" "$2"
    return 1
  }
  wait_for "the window shown" shown
  : >"$2"
  wait_for "the window painted" painted_and_still "$@"
  rm -f "${2%.png}-next.png"
  kill $program' _ "$build/src/orbiterra" "$shot"
echo "No display: Orbiterra ran on Xvfb; its window after start-up is in $shot"
