#!/bin/bash
# Installs what is missing, builds, and runs every test headless: the unit tests, the widget
# tests on Qt's offscreen platform and the end-to-end tests on Xvfb; then the same suite built
# with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer; then the picture fuzzer
# for a minute; then the web version: the layer's unit tests built for WebAssembly under node,
# the window tests and the end-to-end test in headless chromium; then the
# Windows builds, 64-bit and 32-bit, each with its tests and the end-to-end test under Wine
# (the 32-bit one through qemu's i386 emulator); then the packages: the Debian package checked
# by lintian, installed, started from its menu entry and removed; the Windows zip; both MSIs
# installed, started and removed under Wine, and the 64-bit one installed over the 32-bit one;
# the web version's zip; the Windows packages signed with a throw-away certificate; and every
# package built a second time from a clone and compared byte for byte.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"
source "$(dirname "${BASH_SOURCE[0]}")/web.sh"

install_missing "${build_packages[@]}" "${display_packages[@]}" "${test_packages[@]}" \
  "${windows_packages[@]}" "${wine_packages[@]}" "${package_packages[@]}" "${web_packages[@]}" \
  "${web_test_packages[@]}"
unset DISPLAY WAYLAND_DISPLAY

echo "== tests"
configure_and_build "$build" -DORBITERRA_TESTS=ON
(cd "$build" && ctest --output-on-failure --timeout 600)

echo "== tests under the sanitizers"
configure_and_build "$top/build-sanitize" -DCMAKE_CXX_COMPILER=clang++ -DORBITERRA_SANITIZE=ON -DORBITERRA_TESTS=ON
(sanitizer_environment && cd "$top/build-sanitize" && ctest --output-on-failure --timeout 900)

echo "== fuzzing picture loading for 60 seconds"
configure_and_build "$top/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DORBITERRA_FUZZ=ON -DORBITERRA_TESTS=OFF
"$top/tests/fuzz/run.sh" 60 > "$top/build-fuzz/fuzz.log" 2>&1 || { tail -n 60 "$top/build-fuzz/fuzz.log"; exit 1; }
grep -E "^(Done|stat::)" "$top/build-fuzz/fuzz.log"

echo "== the web version: the layer's unit tests under node; the window tests and the end-to-end test in headless chromium"
build_web "$top/build-web" -DORBITERRA_BACKEND=none -DORBITERRA_TESTS=ON
(cd "$top/build-web" && ctest --output-on-failure --timeout 300)
install_web_test_tools
build_web "$top/build-web-app" -DORBITERRA_TESTS=ON
(cd "$top/build-web-app" && ctest --output-on-failure --timeout 600)

echo "== Windows: both builds' tests under Wine, the 32-bit one through qemu's i386 emulator"
enable_i386_windows
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
for arch in x86_64 i686; do
  folder=$(windows_build_folder "$arch")
  export WINEPREFIX="$folder/wineprefix"
  build_windows "$arch" "$folder" -DORBITERRA_TESTS=ON -DCMAKE_CROSSCOMPILING_EMULATOR="$(wine_loader "$arch")"
  # The prefix is made before any display exists; its server must end first, or the tests'
  # windows would join its display-less desktop.
  "$(wine_loader "$arch")" wineboot -i >/dev/null 2>&1
  wineserver -w
  (cd "$folder" && xvfb-run -a -s "-screen 0 1400x900x24" ctest --output-on-failure --timeout 900)
done

echo "== packages: the Debian package, the Windows zip and MSIs, each built twice the same"
"$top/scripts/package.sh"
"$top/tests/package/lintian_test.sh" "$(ls "$top"/build-package/orbiterra_*_amd64.deb)"
"$top/tests/package/deb_test.sh" "$(ls "$top"/build-package/orbiterra_*_amd64.deb)" "$top/build-package/screenshots"
"$top/tests/package/zip_test.sh" "$(ls "$top"/build-package-win32/orbiterra-*-windows-32bit.zip)" i686
"$top/tests/package/web_zip_test.sh" "$(ls "$top"/build-web-site/orbiterra-*-web.zip)" "$top/build-web-site/screenshots"
for arch in x86_64 i686; do
  "$top/tests/package/msi_test.sh" "$(ls "$top"/build-package-"$(windows_bits "$arch")"/orbiterra-*.msi)" "$arch" \
    "$top/build-package/screenshots"
done
# The 64-bit package installed over the 32-bit one replaces it.
"$top/tests/package/msi_test.sh" "$(ls "$top"/build-package-win64/orbiterra-*.msi)" x86_64 \
  "$top/build-package/screenshots" "$(ls "$top"/build-package-win32/orbiterra-*.msi)"
"$top/tests/package/signing_test.sh" "$(ls "$top"/build-package-win32/orbiterra-*.msi)" \
  "$(ls "$top"/build-package-win32/orbiterra-*.zip)"
"$top/tests/package/reproducible_test.sh" "$top"
