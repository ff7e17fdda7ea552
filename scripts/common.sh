# Shared by run.sh and test.sh: installing what is missing and building.

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev nlohmann-json3-dev fonts-dejavu-core)
display_packages=(xvfb xauth x11-utils x11-xserver-utils imagemagick)
test_packages=(googletest libgtest-dev xdotool openbox wmctrl clang libclang-rt-14-dev llvm
  weston xwayland qt6-wayland dbus at-spi2-core libglib2.0-bin python3-pyatspi)
package_packages=(dpkg-dev desktop-file-utils appstream lintian man-db git)

# Installs those of the given Debian packages that are not installed yet.
install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build FOLDER [CMAKE_OPTIONS...]
configure_and_build() {
  local folder=$1
  shift
  cmake -S "$top" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$folder"
}

sanitizer_environment() {
  export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1"
  export LSAN_OPTIONS="suppressions=$top/tests/sanitizers/lsan.supp"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}

# Packages take their time stamps from the last commit, so that two builds of one commit are
# byte for byte the same.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git -C "$top" log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
