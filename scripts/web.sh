# Shared by the scripts that build for WebAssembly with Debian's emscripten.

web_packages=(emscripten)
# The web version's tests and benchmarks run in Debian's chromium.
web_test_packages=(chromium)

# emscripten's helper scripts find their node modules only here when /usr/bin/node is not
# Debian's own build.
export NODE_PATH=/usr/share/nodejs

# build_web FOLDER [CMAKE_OPTIONS...]: a Release build for WebAssembly into FOLDER. Its
# programs run under node: emscripten 3.1.6's loader takes the fetch of node 18 and later for
# a browser's and fails to load the .wasm by path, so node runs without it.
build_web() {
  local folder=$1
  shift
  cmake -S "$top" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" "$@"
  cmake --build "$folder"
}

# install_web_test_tools: playwright-core, which drives chromium through the DevTools protocol,
# at the version package-lock.json names. It downloads no browser.
install_web_test_tools() {
  (cd "$top/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
}
