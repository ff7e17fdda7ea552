#!/bin/bash
# Installs what is missing, builds the benchmarks in release mode and prints their tables: the
# desktop program on Xvfb, then the web version in headless chromium, Firefox and WebKit.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$top/scripts/setup.sh" bench
cd "$top"
cmake --preset bench
cmake --build --preset bench
unset DISPLAY WAYLAND_DISPLAY
"$top/bench/run.sh" "$top/build-bench"

"$top/scripts/web-site.sh" >/dev/null
# WebKit's MiniBrowser needs an X display; the other engines run headless.
"$top/scripts/with_xvfb.sh" 1600x1000 node "$top/bench/web.mjs" "$(ls -d "$top"/build-web-site/orbiterra-*-web)"
