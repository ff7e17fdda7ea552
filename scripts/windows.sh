# Shared by test.sh and build-windows.sh: cross-building orbiterra.exe for 32-bit and 64-bit
# Windows with mingw-w64.

windows_packages=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 file)
wine_packages=(wine wine64)

# build_windows i686|x86_64 [CMAKE_OPTIONS...]: builds into build-win32 or build-win64.
build_windows() {
  local arch=$1
  shift
  local folder="$top/build-win64"
  [ "$arch" = i686 ] && folder="$top/build-win32"
  cmake -S "$top" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/tools/mingw-$arch.cmake" "$@"
  cmake --build "$folder"
}
