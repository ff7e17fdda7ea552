#!/bin/bash
# Installs what is missing, builds the benchmarks in release mode and prints their table.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${build_packages[@]}" "${display_packages[@]}" valgrind time
configure_and_build "$top/build-bench" -DCMAKE_BUILD_TYPE=Release -DORBITERRA_TESTS=OFF -DORBITERRA_BENCH=ON
unset DISPLAY WAYLAND_DISPLAY
"$top/bench/run.sh" "$top/build-bench"
