#!/bin/bash
# Installs what is missing and cross-builds orbiterra.exe for 32-bit (the program's real target)
# and 64-bit Windows.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

install_missing cmake ninja-build nlohmann-json3-dev "${windows_packages[@]}"
build_windows i686 "$top/build-win32" -DORBITERRA_TESTS=OFF
build_windows x86_64 "$top/build-win64" -DORBITERRA_TESTS=OFF
echo "32-bit: $top/build-win32/src/orbiterra.exe"
echo "64-bit: $top/build-win64/src/orbiterra.exe"
