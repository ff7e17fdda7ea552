#!/bin/bash
# Builds the Windows and web packages a second time, from a fresh clone of the last commit in
# another folder, and compares them byte for byte with the ones already built in the checkout
# (by scripts/package.sh): the Windows zip, both MSIs, both exes and the web version's zip. (The
# Debian packages are built twice in their own roots: tests/package/debian_test.sh.) Run it on a
# checkout with nothing uncommitted.
#
#   reproducible_test.sh CHECKOUT
set -u
top=$(realpath "$1")
source "$top/tests/support/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^project(orbiterra VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
artifacts=(
  "build-package-win32/orbiterra-$version-windows-32bit.zip"
  "build-package-win32/orbiterra-$version-windows-32bit.msi"
  "build-package-win64/orbiterra-$version-windows-64bit.msi"
  build-package-win32/src/orbiterra.exe
  build-package-win64/src/orbiterra.exe
  "build-web-site/orbiterra-$version-web.zip"
)

# A folder of another name and depth than the checkout's.
clone="$work/a/second/checkout"
git clone -q "$top" "$clone"
if ! "$clone/scripts/package.sh" windows web > "$work/package.log" 2>&1; then
  tail -n 40 "$work/package.log"
  echo "FAILED: the second build"
  exit 1
fi
for artifact in "${artifacts[@]}"; do
  check "$artifact is the same from both builds" cmp "$top/$artifact" "$clone/$artifact"
done

report
