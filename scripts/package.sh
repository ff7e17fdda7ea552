#!/bin/bash
# Installs what is missing and makes the packages, each from a Release build of its own:
#   build-package/        the Debian package
#   build-package-win32/  the zip and the MSI of the 32-bit Windows program
#   build-package-win64/  the MSI of the 64-bit Windows program
#   build-web-site/       the web version's folder and its zip (scripts/web-site.sh)
# Their time stamps come from the last commit (SOURCE_DATE_EPOCH), so that two builds of one
# commit, in any two folders, give the same bytes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

install_missing "${build_packages[@]}" "${package_packages[@]}" "${windows_packages[@]}"
configure_and_build "$top/build-package" -DCMAKE_BUILD_TYPE=Release -DORBITERRA_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
(cd "$top/build-package" && rm -f ./*.deb && cpack)
for arch in i686 x86_64; do
  folder="$top/build-package-$(windows_bits "$arch")"
  build_windows "$arch" "$folder" -DORBITERRA_TESTS=OFF
  cmake --build "$folder" --target msi
  [ "$arch" = i686 ] && (cd "$folder" && rm -f ./*.zip && cpack)
done
"$top/scripts/web-site.sh"
ls "$top"/build-package/orbiterra_*.deb "$top"/build-package-win32/orbiterra-*.zip "$top"/build-package-win*/orbiterra-*.msi
