# Shared by test.sh, package.sh and build-windows.sh: cross-building orbiterra.exe for 32-bit and 64-bit
# Windows with mingw-w64.

windows_packages=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 file wixl msitools faketime python3-pefile osslsigncode)
wine_packages=(wine wine64)

# win32 or win64: how the folders of each build are named.
windows_bits() {
  if [ "$1" = i686 ]; then echo win32; else echo win64; fi
}

windows_build_folder() { echo "$top/build-$(windows_bits "$1")"; }

# build_windows i686|x86_64 FOLDER [CMAKE_OPTIONS...]: a Release build into FOLDER.
build_windows() {
  local arch=$1
  local folder=$2
  shift 2
  cmake -S "$top" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/tools/mingw-$arch.cmake" "$@"
  cmake --build "$folder"
}

# 32-bit Windows programs run here under Debian's 32-bit Wine. This kernel runs no 32-bit code
# itself, so the i386 parts of Wine run through qemu's user-mode emulator, hooked in with
# binfmt_misc. qemu 10 from bookworm-backports starts a program in about 3 s; bookworm's own
# 7.2 takes one to two minutes.
i386_wine_packages=(wine32:i386)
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

# Installs 32-bit Wine and qemu's i386 emulator and registers the emulator for i386 programs;
# safe to run again. The registration does not survive a reboot, so it is made every time.
enable_i386_windows() {
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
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
  install_missing "${i386_wine_packages[@]}"

  local binfmt=/proc/sys/fs/binfmt_misc
  [ -e "$binfmt/register" ] || "${sudo[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
  # The F flag opens the emulator once, at registration: register anew so that an updated
  # qemu is the one that runs.
  [ -e "$binfmt/qemu-i386" ] && echo -1 | "${sudo[@]}" tee "$binfmt/qemu-i386" >/dev/null
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/libexec/qemu-binfmt/i386-binfmt-P:OPF' \
    | "${sudo[@]}" tee "$binfmt/register" >/dev/null
}

# The Wine loader for a build: with 32-bit Wine installed, "wine" starts the 32-bit loader
# for every program, so the 64-bit programs are started by the 64-bit loader itself.
wine_loader() {
  if [ "$1" = i686 ]; then echo wine; else echo /usr/lib/wine/wine64; fi
}
