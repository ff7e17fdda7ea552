#!/bin/bash
# Installs what is missing and cross-builds orbiterra.exe for 32-bit (the program's real target)
# and 64-bit Windows, as the packages have it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$top/scripts/setup.sh" windows-build
cd "$top"
for preset in package-win32 package-win64; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
done
echo "32-bit: $top/build-package-win32/src/orbiterra.exe"
echo "64-bit: $top/build-package-win64/src/orbiterra.exe"
