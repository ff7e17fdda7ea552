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

"$top/scripts/setup.sh" package
cd "$top"
for workflow in package-deb package-win32 package-win64; do
  cmake --workflow --preset "$workflow"
done
"$top/scripts/web-site.sh"
ls "$top"/build-package/orbiterra_*.deb "$top"/build-package-win32/orbiterra-*.zip "$top"/build-package-win*/orbiterra-*.msi
