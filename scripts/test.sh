#!/bin/bash
# Installs what is missing, builds, and runs every test headless: the unit tests, the widget
# tests on Qt's offscreen platform and the end-to-end test on Xvfb; then the same suite built
# with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer; then the picture fuzzer
# for a minute; then the Windows builds: the 64-bit one's tests under Wine, the 32-bit one
# checked without running it (this kernel runs no 32-bit programs); then the packages: the
# Debian package installed, started from its menu entry and removed, and the Windows zip.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

install_missing "${build_packages[@]}" "${display_packages[@]}" "${test_packages[@]}" \
  "${windows_packages[@]}" "${wine_packages[@]}" "${package_packages[@]}"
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

echo "== Windows: the 64-bit build's tests under Wine, the 32-bit build checked"
export WINEPREFIX="$top/build-win64/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
build_windows x86_64 -DORBITERRA_TESTS=ON -DCMAKE_CROSSCOMPILING_EMULATOR=wine
(cd "$top/build-win64" && xvfb-run -a -s "-screen 0 1400x900x24" ctest --output-on-failure --timeout 900)
build_windows i686 -DORBITERRA_TESTS=OFF
"$top/tests/windows/check_exe.sh" "$top/build-win32/src/orbiterra.exe" i686

echo "== packages: the Debian package and the Windows zip"
configure_and_build "$top/build-package" -DCMAKE_BUILD_TYPE=Release -DORBITERRA_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
(cd "$top/build-package" && rm -f ./*.deb && cpack)
"$top/tests/package/deb_test.sh" "$(ls "$top"/build-package/orbiterra_*_amd64.deb)" "$top/build-package/screenshots"
(cd "$top/build-win32" && rm -f ./*.zip && cpack)
"$top/tests/package/zip_test.sh" "$(ls "$top"/build-win32/orbiterra-*-windows-32bit.zip)" i686
