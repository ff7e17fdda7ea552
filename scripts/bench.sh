#!/bin/bash
# Installs what is missing, builds the benchmarks in release mode and prints their tables: the
# desktop program on Xvfb, then the web version in headless chromium.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/web.sh"

install_missing "${build_packages[@]}" "${display_packages[@]}" valgrind time \
  "${web_packages[@]}" "${web_test_packages[@]}"
configure_and_build "$top/build-bench" -DCMAKE_BUILD_TYPE=Release -DORBITERRA_TESTS=OFF -DORBITERRA_BENCH=ON
unset DISPLAY WAYLAND_DISPLAY
"$top/bench/run.sh" "$top/build-bench"

"$top/scripts/web-site.sh" >/dev/null
install_web_test_tools
node "$top/bench/web.mjs" "$(ls -d "$top"/build-web-site/orbiterra-*-web)"
