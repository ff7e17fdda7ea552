#!/bin/bash
# Installs what is missing, builds, and runs every test headless: unit tests, widget tests on
# Qt's offscreen platform, and the end-to-end test on Xvfb.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${build_packages[@]}" "${display_packages[@]}" "${test_packages[@]}"
configure_and_build -DORBITERRA_TESTS=ON

cd "$build"
env -u DISPLAY -u WAYLAND_DISPLAY ctest --output-on-failure --timeout 600
