#!/bin/bash
# Builds the web version three times from a copy of this source, as three releases would be,
# each with a difference a pupil sees: the credit line. A is the source as it is; B the next
# version with another credit line; C the one after, whose orbiterra.js differs too. The
# folders end up as OUT/A, OUT/B and OUT/C, for the update tests (update_e2e.mjs).
#
#   make_versions.sh SOURCE_FOLDER OUT
set -euo pipefail
top=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
source "$top/scripts/common.sh"
source=$out/source
build=$out/build
rm -rf "$source" "$out/A" "$out/B" "$out/C"
mkdir -p "$source"
cp -r "$top/CMakeLists.txt" "$top/LICENSE" "$top/cmake" "$top/src" "$top/resources" "$top/demo" "$top/tools" "$source/"

version=$(sed -n 's/^project(orbiterra VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
next() { echo "$version" | awk -F. -v by="$1" '{ print $1 "." $2 "." $3 + by }'; }
# version_of NEW CREDIT_LINE: the source names version NEW and shows CREDIT_LINE.
version_of() {
  sed -i "s/^project(orbiterra VERSION [0-9.]* /project(orbiterra VERSION $1 /" "$source/CMakeLists.txt"
  sed -i "s/\"Caption\": \"Bilder: [^\"]*\"/\"Caption\": \"$2\"/" "$source/src/main_window/main_window.form"
  grep -qF "\"Caption\": \"$2\"" "$source/src/main_window/main_window.form"
}
# built NAME VERSION: the site of this build as OUT/NAME.
built() {
  cmake --build "$build" > "$out/build-$1.log" 2>&1 || { cat "$out/build-$1.log"; echo "make_versions.sh: building version $1 failed"; exit 1; }
  cp -a "$build/orbiterra-$2-web" "$out/$1"
  echo "version $1: $2, credit line \"$(sed -n 's/.*"Caption": "\(Bilder: [^"]*\)".*/\1/p' "$source/src/main_window/main_window.form")\""
}

cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBITERRA_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake > "$out/configure.log" 2>&1 \
  || { cat "$out/configure.log"; echo "make_versions.sh: configuring the build failed"; exit 1; }
built A "$version"
version_of "$(next 1)" "Bilder: eigene Zeichnungen (B)"
built B "$(next 1)"
version_of "$(next 2)" "Bilder: eigene Zeichnungen (C)"
printf "\nModule.page.build = 'C';\n" >> "$source/src/components/web/page_markup.js"
built C "$(next 2)"
cmp -s "$out/B/orbiterra.js" "$out/C/orbiterra.js" && { echo "make_versions.sh: C's orbiterra.js is B's"; exit 1; }
exit 0
