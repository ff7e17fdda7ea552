#!/bin/bash
# Sets up a Debian 12 machine for building and testing Orbiterra: installs what is missing of
# the Debian packages that the named parts need, and for "windows" also 32-bit Wine, which runs
# here through qemu's i386 emulator (apt sources for bookworm-backports, the i386 architecture,
# the binfmt_misc registration). Safe to run again; only what is missing is done.
#
#   scripts/setup.sh PART...    PART: run, test, package, web-site, windows-build, bench
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev fonts-dejavu-core)
display_packages=(xvfb xauth x11-utils x11-xserver-utils imagemagick)
test_packages=(googletest libgtest-dev xdotool openbox wmctrl clang libclang-rt-14-dev llvm
  weston xwayland qt6-wayland dbus at-spi2-core libglib2.0-bin python3-pyatspi)
windows_packages=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 file wixl msitools faketime python3-pefile osslsigncode)
wine_packages=(wine wine64)
package_packages=(dpkg-dev desktop-file-utils appstream lintian man-db git zip)
# The build paints the web window's first state into the page by running the program under jsdom.
web_packages=(emscripten node-jsdom)
# The web version's tests and benchmarks run in Debian's chromium.
web_test_packages=(chromium)
bench_packages=(valgrind time)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# Installs those of the given Debian packages that are not installed yet.
install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# 32-bit Windows programs run here under Debian's 32-bit Wine. This kernel runs no 32-bit code
# itself, so the i386 parts of Wine run through qemu's user-mode emulator, hooked in with
# binfmt_misc. qemu 10 from bookworm-backports starts a program in about 3 s; bookworm's own
# 7.2 takes one to two minutes.
qemu_suite=bookworm-backports

# The address of the Debian archive that this machine's apt takes bookworm from.
debian_archive() {
  {
    awk -v RS= '/(^|\n)Suites:[^\n]*[[:space:]]bookworm([[:space:]]|$)/ && /(^|\n)Types:[^\n]*deb([[:space:]]|$)/ {
      if (match($0, /URIs:[[:space:]]*[^[:space:]\n]+/)) { split(substr($0, RSTART, RLENGTH), f, /[[:space:]]+/); print f[2] } }' \
      /etc/apt/sources.list.d/*.sources 2>/dev/null
    awk '$1 == "deb" && $3 == "bookworm" { print $2 }' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null
  } | head -n 1
}

# Installs 32-bit Wine and qemu's i386 emulator and registers the emulator for i386 programs.
# The registration does not survive a reboot, so it is made every time.
enable_i386_windows() {
  local update=
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
    update=1
  fi
  if ! grep -rqs "$qemu_suite" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    local archive
    archive=$(debian_archive)
    [ -n "$archive" ] || { echo "no Debian archive for bookworm in apt's sources" >&2; return 1; }
    printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$archive" "$qemu_suite" | "${sudo[@]}" tee "/etc/apt/sources.list.d/$qemu_suite.sources" >/dev/null
    update=1
  fi
  local qemu_version
  qemu_version=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || true)
  if [ -n "$update" ] || ! dpkg --compare-versions "${qemu_version:-0}" ge 1:10; then
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends -t "$qemu_suite" qemu-user
  fi
  install_missing wine32:i386

  local binfmt=/proc/sys/fs/binfmt_misc
  [ -e "$binfmt/register" ] || "${sudo[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
  # The F flag opens the emulator once, at registration: register anew so that an updated
  # qemu is the one that runs.
  [ -e "$binfmt/qemu-i386" ] && echo -1 | "${sudo[@]}" tee "$binfmt/qemu-i386" >/dev/null
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/libexec/qemu-binfmt/i386-binfmt-P:OPF' \
    | "${sudo[@]}" tee "$binfmt/register" >/dev/null
}

# playwright-core, which drives chromium through the DevTools protocol, at the version
# tests/web/package-lock.json names. It downloads no browser.
install_web_test_tools() {
  (cd "$top/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
}

for part in "$@"; do
  case $part in
  run) install_missing "${build_packages[@]}" "${display_packages[@]}" ;;
  test)
    install_missing "${build_packages[@]}" "${display_packages[@]}" "${test_packages[@]}" \
      "${windows_packages[@]}" "${wine_packages[@]}" "${package_packages[@]}" "${web_packages[@]}" \
      "${web_test_packages[@]}"
    enable_i386_windows
    install_web_test_tools ;;
  package) install_missing "${build_packages[@]}" "${package_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}" ;;
  web-site) install_missing "${build_packages[@]}" "${web_packages[@]}" zip ;;
  windows-build) install_missing cmake ninja-build "${windows_packages[@]}" ;;
  bench)
    install_missing "${build_packages[@]}" "${display_packages[@]}" "${bench_packages[@]}" \
      "${web_packages[@]}" "${web_test_packages[@]}"
    install_web_test_tools ;;
  *) echo "setup.sh: unknown part \"$part\"" >&2; exit 2 ;;
  esac
done
