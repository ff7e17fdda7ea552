#!/bin/bash
# Installs what is missing and makes the packages: the Debian package (build-package/) and the
# zip of the 32-bit Windows program (build-win32/).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

install_missing "${build_packages[@]}" "${package_packages[@]}" "${windows_packages[@]}"
configure_and_build "$top/build-package" -DCMAKE_BUILD_TYPE=Release -DORBITERRA_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
(cd "$top/build-package" && rm -f ./*.deb && cpack)
build_windows i686 -DORBITERRA_TESTS=OFF
(cd "$top/build-win32" && rm -f ./*.zip && cpack)
ls "$top"/build-package/orbiterra_*.deb "$top"/build-win32/orbiterra-*.zip
