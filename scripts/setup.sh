#!/bin/bash
# Sets up a Debian 12 or 13 machine for building and testing Orbiterra: installs what is missing
# of the Debian packages that the named parts need, and for "test" also 32-bit Wine, which runs
# here through qemu's i386 emulator (the i386 architecture, qemu 10 or later, from Debian 12's
# backports where the release has an older one, the binfmt_misc registration). Package names
# that change between releases are asked of apt. Safe to run again; only what is missing is
# done.
#
#   scripts/setup.sh PART...    PART: run, test, package, web-site, windows-build, bench, i386,
#                               qemu, arm
#                               (i386: 32-bit Wine and qemu, what test does for the 32-bit
#                               Windows program; qemu: only the emulator's registration, anew;
#                               arm: qemu for roots of 64- and 32-bit ARM, what test does for the
#                               Raspberry Pi packages)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$top/scripts/errors.sh"
# machine_release: bookworm (12) or trixie (13).
source "$top/scripts/debian_root.sh"

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev fonts-dejavu-core)
display_packages=(xvfb xauth x11-utils x11-xserver-utils imagemagick xdotool openbox wmctrl)
# The sanitizers' runtime is named for the release's clang version: see clang_runtime below.
test_packages=(googletest libgtest-dev libgmock-dev clang llvm
  weston xwayland qt6-wayland dbus at-spi2-core libglib2.0-bin python3-pyatspi)
# The Windows programs are built with mingw-w64's compilers of the win32 thread model: see
# install_windows_compilers below.
windows_compilers=(g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32)
windows_packages=(file wixl msitools faketime python3-pefile osslsigncode)
wine_packages=(wine wine64)
package_packages=(dpkg-dev desktop-file-utils appstream lintian man-db git zip)
# The build paints the web window's first state into the page by running the program under jsdom.
web_packages=(emscripten node-jsdom)
# The web version's tests and benchmarks run in the three browser engines Debian has: chromium,
# Firefox (over WebDriver BiDi) and WebKitGTK (its WebDriver and MiniBrowser); the update tests
# serve the versions with Debian's nginx, which they start themselves on loopback. The memo's
# text is checked with the common font sets installed beside the default one.
web_test_packages=(chromium firefox-esr webkit2gtk-driver nginx)
font_packages=(fonts-noto-core fonts-liberation2)
# The Debian packages are built with sbuild in its unshare mode (which maps the build's users with
# uidmap's tools), from root tarballs that mmdebstrap makes.
debian_build_packages=(mmdebstrap sbuild uidmap)
# The package and fresh stages test in Debian roots from those tarballs: the package's
# autopkgtest with autopkgtest's own runner, its hardening with hardening-check (devscripts);
# piuparts installs, upgrades and purges it.
fresh_packages=("${debian_build_packages[@]}" autopkgtest devscripts piuparts)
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
  step "installing ${missing[*]}" "Check that apt can reach its archives (apt-get update) and that these packages exist for Debian $(machine_release)."
  update_package_lists
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt's package lists, read anew once per run.
lists_updated=
update_package_lists() {
  [ -n "$lists_updated" ] && return 0
  "${sudo[@]}" apt-get update -qq
  lists_updated=1
}

# The version apt would install of a package, empty where it knows none.
candidate() { apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p' | grep -vx '(none)'; }

# The sanitizers' runtime of the release's clang: clang depends on clang-N, whose runtime is
# libclang-rt-N-dev (14 on Debian 12, 19 on Debian 13).
clang_runtime() {
  local version
  step "asking apt for the release's clang version" "Check that apt can reach its archives and that the release has the clang package."
  [ -n "$(candidate clang)" ] || update_package_lists
  version=$(apt-cache depends clang | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1)
  [ -n "$version" ] || { echo "setup.sh: FAILED: apt names no clang-N that clang depends on, so the sanitizers' runtime (libclang-rt-N-dev) is unknown." >&2; return 1; }
  echo "libclang-rt-$version-dev"
}

# 32-bit Windows programs run here under Debian's 32-bit Wine. This kernel runs no 32-bit code
# itself, so the i386 parts of Wine run through qemu's user-mode emulator, hooked in with
# binfmt_misc. qemu 10 starts a program in about 3 s; Debian 12's own 7.2 takes one to two
# minutes, so there it comes from the release's backports. Debian 13 has 10 itself.
qemu_suite="$(machine_release)-backports"

# The suites and archives apt takes packages from, as apt itself reads its sources, one-line
# and deb822 alike: "deb SUITE URI" a line.
apt_suites() {
  apt-get indextargets --no-release-info --format '$(TARGET_OF) $(RELEASE) $(REPO_URI)' | sort -u
}

# The address of the Debian archive that this machine's apt takes its release from.
debian_archive() {
  apt_suites | awk -v release="$(machine_release)" '$1 == "deb" && $2 == release && !found++ { print $3 }'
}

# Whether the release's own qemu-user, as apt's sources have it now, is 10 or later.
release_has_qemu_10() {
  [ -n "$(candidate qemu-user)" ] || update_package_lists
  dpkg --compare-versions "$(candidate qemu-user || echo 0)" ge 1:10
}

# Installs 32-bit Wine and qemu's i386 emulator and registers the emulator for i386 programs.
# The registration does not survive a reboot, so it is looked for every time.
enable_i386_windows() {
  step "adding the i386 architecture" "This needs root (or sudo) for dpkg."
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
    lists_updated=
  fi
  install_qemu
  install_missing wine32:i386
  register_qemu
}

# qemu 10 or later, from the release's backports where the release has an older one.
install_qemu() {
  local qemu_version
  qemu_version=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || true)
  if ! dpkg --compare-versions "${qemu_version:-0}" ge 1:10; then
    step "looking for qemu-user 10 in apt's sources" "Check that apt can reach its archives."
    if release_has_qemu_10; then
      step "installing qemu-user" "Check that apt can reach its archives."
      DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends qemu-user
    else
      add_suite "$qemu_suite" "qemu-user 10"
      step "installing qemu-user from $qemu_suite" "Check that apt can reach the archive and that $qemu_suite is in apt-cache policy."
      update_package_lists
      DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends -t "$qemu_suite" qemu-user
    fi
  fi
}

# Roots of 64- and 32-bit ARM (Debian's arm64 and armhf), for the Raspberry Pi packages: qemu's
# static emulators registered for their programs with the F flag, so that they run inside a
# root too, and mmdebstrap's check that they do (arch-test). Registered only where they are
# not yet: builds in such roots may be running, and a registration made anew would leave a
# moment without one.
enable_arm_roots() {
  install_qemu
  install_missing arch-test
  mount_binfmt
  local emulator
  for emulator in aarch64 arm; do
    [ ! -e "$binfmt/qemu-$emulator" ] || continue
    step "registering qemu for $emulator programs" "This needs root and a kernel with binfmt_misc."
    register_binfmt "qemu-$emulator" "$(cat "/usr/share/qemu/binfmt.d/qemu-$emulator.conf")"
  done
}

# add_suite SUITE WHY: SUITE of the archive this machine's release comes from added to apt's
# sources, in deb822 form, unless apt has it.
add_suite() {
  step "looking for $1 in apt's sources" "Check that apt-get indextargets runs."
  apt_suites | awk -v suite="$1" '$1 == "deb" && $2 == suite { found = 1 } END { exit !found }' && return 0
  local archive
  archive=$(debian_archive)
  [ -n "$archive" ] || {
    echo "setup.sh: FAILED while adding $1 for $2: apt has no source for $(machine_release) to take the archive's address from. Add a \"deb\" source for $(machine_release) (one-line or deb822) and run again." >&2
    return 1
  }
  step "adding $1 to apt's sources" "Check that /etc/apt/sources.list.d is writable."
  printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$archive" "$1" | "${sudo[@]}" tee "/etc/apt/sources.list.d/$1.sources" >/dev/null
  lists_updated=
}

# Registers qemu's i386 emulator for i386 programs, with the F flag, which opens the emulator
# once, at registration, so that it runs inside Debian roots too. A registration of the same
# emulator with the same flags is left as it is: 32-bit programs may be running (in another
# root's tests, say), and a registration made anew leaves a moment without one. "anew" replaces
# any earlier one, so that a qemu updated since is the one that runs (scripts/setup.sh qemu).
qemu_i386_interpreter=/usr/libexec/qemu-binfmt/i386-binfmt-P
register_qemu() { # [anew]
  local entry=$binfmt/qemu-i386
  mount_binfmt
  if [ "${1:-}" != anew ] && [ -e "$entry" ] && grep -qx enabled "$entry" &&
    grep -qx "interpreter $qemu_i386_interpreter" "$entry" && grep -qx "flags: POF" "$entry"; then
    return 0
  fi
  step "registering qemu for 32-bit programs" "This needs root and a kernel with binfmt_misc."
  [ ! -e "$entry" ] || echo -1 | "${sudo[@]}" tee "$entry" >/dev/null
  register_binfmt qemu-i386 ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$qemu_i386_interpreter"':OPF'
}

# The kernel's binfmt_misc, mounted where it is not (in a Debian root, say). Its registrations
# are the whole machine's.
binfmt=/proc/sys/fs/binfmt_misc
mount_binfmt() {
  [ -e "$binfmt/register" ] || "${sudo[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
}

# register_binfmt NAME LINE: binfmt_misc's entry NAME made from its registration line. Another
# set-up running at the same time may have made it first.
register_binfmt() {
  printf '%s' "$2" | "${sudo[@]}" tee "$binfmt/register" >/dev/null 2>&1 || [ -e "$binfmt/$1" ]
}

# The Windows programs run on Windows XP. From GCC 13 on, mingw-w64's C++ library with the win32
# thread model is built for Windows Vista: in C++20 even <memory> needs condition variables, and
# the program would import Vista's. Where the release's compilers are that new (Debian 13 has GCC
# 14), Debian 12's (GCC 12) are installed instead, from bookworm, which apt is told to take
# nothing else from. Their binutils and mingw-w64's headers and libraries stay the release's.
windows_compiler_suite=bookworm
windows_compiler_pin=/etc/apt/preferences.d/orbiterra-mingw-w64-compilers

# The GCC major version of a version of Debian's mingw-w64 compiler packages (12.2.0-14+25.2).
gcc_major() { sed 's/^[0-9]*://; s/[^0-9].*//'; }

install_windows_compilers() {
  step "asking apt for mingw-w64's compilers" "Check that apt can reach its archives and that the release has ${windows_compilers[0]}."
  [ -n "$(candidate "${windows_compilers[0]}")" ] || update_package_lists
  local release_gcc
  release_gcc=$(candidate "${windows_compilers[0]}" | gcc_major)
  if [ "${release_gcc:-0}" -ge 13 ]; then
    echo "setup.sh: Debian $(release_number "$(machine_release)")'s mingw-w64 compilers are GCC $release_gcc, which builds Windows programs for Vista and later only; installing GCC 12's from Debian 12 ($windows_compiler_suite), which builds them for Windows XP."
    add_suite "$windows_compiler_suite" "mingw-w64's GCC 12"
    step "pinning mingw-w64's compilers to $windows_compiler_suite ($windows_compiler_pin)" "Check that /etc/apt/preferences.d is writable."
    printf '%s\n' "# Orbiterra's set-up: only mingw-w64's compilers come from Debian 12, which build for Windows XP." \
      "Package: gcc-mingw-w64-* g++-mingw-w64-*" "Pin: release n=$windows_compiler_suite" "Pin-Priority: 990" "" \
      "Package: *" "Pin: release n=$windows_compiler_suite" "Pin-Priority: 1" | "${sudo[@]}" tee "$windows_compiler_pin" >/dev/null
    update_package_lists
  fi
  install_missing "${windows_compilers[@]}"
  local installed
  installed=$(i686-w64-mingw32-g++-win32 -dumpversion | gcc_major)
  [ "$installed" -lt 13 ] || {
    echo "setup.sh: FAILED: the installed mingw-w64 compilers are GCC $installed, which builds Windows programs for Vista and later only. Remove them (apt-get remove gcc-mingw-w64-base) and run again: the set-up then installs GCC 12's." >&2
    return 1
  }
}

# puppeteer-core, which drives the browsers, and axe-core, at the versions
# tests/web/package-lock.json names. They download no browser.
install_web_test_tools() {
  # Debian's npm, unless this machine's Node.js brings its own.
  command -v npm >/dev/null || install_missing npm
  step "installing the web tests' npm packages (tests/web/package-lock.json)" "Check that npm can reach its registry."
  (cd "$top/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
}

for part in "$@"; do
  case $part in
  run) install_missing "${build_packages[@]}" "${display_packages[@]}" ;;
  test)
    runtime=$(clang_runtime)
    install_missing "${build_packages[@]}" "${display_packages[@]}" "${test_packages[@]}" \
      "$runtime" "${windows_packages[@]}" "${wine_packages[@]}" "${package_packages[@]}" "${web_packages[@]}" \
      "${web_test_packages[@]}" "${font_packages[@]}" "${fresh_packages[@]}"
    enable_i386_windows
    enable_arm_roots
    install_windows_compilers
    install_web_test_tools ;;
  package)
    install_missing "${build_packages[@]}" "${package_packages[@]}" "${debian_build_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}"
    install_windows_compilers ;;
  web-site) install_missing "${build_packages[@]}" "${web_packages[@]}" zip ;;
  windows-build)
    install_missing cmake ninja-build "${windows_packages[@]}"
    install_windows_compilers ;;
  bench)
    install_missing "${build_packages[@]}" "${display_packages[@]}" "${bench_packages[@]}" \
      "${web_packages[@]}" "${web_test_packages[@]}"
    install_web_test_tools ;;
  i386) enable_i386_windows ;;
  arm) enable_arm_roots ;;
  qemu) register_qemu anew ;;
  *) echo "setup.sh: unknown part \"$part\"" >&2; exit 2 ;;
  esac
done
