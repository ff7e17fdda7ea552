#!/bin/bash
# Builds Orbiterra's Debian source package and, from it, its packages for Debian 12 (bookworm)
# and Debian 13 (trixie) with sbuild in its unshare mode, from the run's root tarball of that
# release (scripts/debian_root.sh): a root that holds only what the build needs, as on Debian's
# build daemons. The last commit is built, not what is uncommitted.
#
#   scripts/debian-package.sh [--check] [TARGET...]
#
# TARGET: a release, bookworm or trixie, built for this machine's architecture (both releases when
# none is named), or RELEASE-ARCH for another architecture: arm64 or armhf (the Raspberry Pi's),
# cross-built by sbuild (--host) in a root of this machine's architecture, with the build's tests
# run for the target under qemu's user-mode emulator. Targets are built side by side. The source
# package and the packages land in build-deb/TARGET/ (sbuild's log there too), each target's
# output, when there are several, in build-deb/TARGET.log. Debian 13 builds the source package as
# it is; for Debian 12 it gets the changelog entry of a backport (VERSION~bpo12+1) from Debian
# 12's own `dch --bpo`, so that the Debian 12 package is older than the Debian 13 one and
# upgrades to it.
# With --check, sbuild also runs the release's lintian on the packages and the source
# (build-deb/TARGET/lintian.txt holds what it said), and reprotest builds the source once more
# (build-deb/TARGET/reprotest/) with another build path, time, time zone, locale, umask,
# environment, home and PATH, and with the nocheck build profile, and compares its packages with
# sbuild's: they must be the same byte for byte.
# Needs root for the roots: run as a user, it asks sudo.
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$top/scripts/debian_root.sh"

step "running as root through sudo" "The roots need root: run with sudo rights."
as_root "$0" "$@"

check=
[ "${1:-}" = --check ] && { check=1; shift; }
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(bookworm trixie)
machine_arch=$(dpkg --print-architecture)

version=$(sed -n '1s/^orbiterra (\([^)]*\)).*/\1/p' "$top/debian/changelog")
# The release the source package is made for as it is; older ones get it as a backport.
newest_release=trixie
out_root="$top/build-deb"
work=$(roots_folder)
chmod 755 "$work"
trap 'for root in "$work"/root-*; do [ -d "$root" ] && end_root "$root"; done; rm -rf "$work"' EXIT

# sbuild's unshare mode maps the build's users to the subordinate ids of whoever runs it, as
# Debian's adduser gives every new user; root is given a range too if it has none.
subordinate_ids() {
  local file first
  for file in /etc/subuid /etc/subgid; do
    grep -q "^root:" "$file" 2>/dev/null && continue
    first=$(awk -F: '$2 + $3 > last { last = $2 + $3 } END { print (last > 100000 ? last : 100000) }' /etc/subuid /etc/subgid 2>/dev/null)
    if [ "$file" = /etc/subuid ]; then
      usermod --add-subuids "$first-$((first + 65535))" root
    else
      usermod --add-subgids "$first-$((first + 65535))" root
    fi
  done
}

# Makes the source package for RELEASE in FOLDER/source and prints its version. The tools root
# ROOT is of that release: a backport's changelog entry is its dch's.
source_package() { # RELEASE ROOT FOLDER
  local release=$1 root=$2 folder=$3 source_version=$version
  mkdir -p "$root/build/source"
  # Root reads a checkout that may be an ordinary user's: git is told that it is safe.
  git -c safe.directory="$top" -C "$top" archive --format=tar --prefix="orbiterra-$version/" HEAD | tar -x -C "$root/build/source"
  if [ "$release" != "$newest_release" ]; then
    source_version="$version~bpo$(release_number "$release")+1"
    # The entry is dated by the last commit (so that two builds of one commit agree), and at
    # least a second after the entry before it.
    local previous date
    previous=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Timestamp)
    date=${SOURCE_DATE_EPOCH:-0}
    [ "$date" -gt "$previous" ] || date=$((previous + 1))
    step "writing the backport's changelog entry with Debian $(release_number "$release")'s dch --bpo" "dch's output above says why."
    in_root "$root" "set -e
      cd /build/source/orbiterra-$version
      DEBFULLNAME='Orbiterra developers' DEBEMAIL=developers@orbiterra.invalid \
        faketime -f '@$(LC_ALL=C date -u -d "@$date" '+%F %T')' dch --bpo --preserve '' 2>&1
      dpkg-parsechangelog -S Version | grep -qx '$source_version'" >&2
    # The Standards-Version is the older release's newest: its lintian has nothing to override.
    sed -i '/^# The standards version:/,/out-of-date-standards-version/d' \
      "$root/build/source/orbiterra-$version/debian/source/lintian-overrides"
  fi
  in_root "$root" "cd /build/source && dpkg-source --build orbiterra-$version >/dev/null"
  mkdir -p "$folder/source"
  cp "$root"/build/source/orbiterra_"$source_version".* "$folder/source/"
  echo "$source_version"
}

# Builds the source once more with reprotest in the tools root, varied, without the build's tests,
# and has reprotest compare its packages with sbuild's (in FOLDER), which stand for its first
# build.
reproduce() { # ROOT DSC ARCH FOLDER
  local root=$1 dsc=$2 arch=$3 folder=$4 build_command="DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -Pnocheck" cross=
  if [ "$arch" != "$machine_arch" ]; then
    local gnu_type
    gnu_type=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
    build_command="DEB_BUILD_OPTIONS=nocheck CC=$gnu_type-gcc CXX=$gnu_type-g++ dpkg-buildpackage --host-arch $arch -Pcross,nocheck"
    cross="dpkg --add-architecture $arch && apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends crossbuild-essential-$arch >/dev/null &&"
  fi
  step "building the source once more with reprotest" "reprotest's output above says what differs."
  cp "$dsc" "${dsc%.dsc}".tar.* "$root/build/"
  mkdir -p "$root/build/sbuild/source-root"
  cp "$folder"/*.deb "$root/build/sbuild/source-root/"
  in_root "$root" "set -e
    $cross
    cd /build && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends \
      ${cross:+-a $arch -Pcross,nocheck} ./$(basename "$dsc") >/dev/null
    reprotest --verbosity 0 --no-diffoscope --store-dir=/build/reprotest --control-build=/build/sbuild \
      --variations=-all,+build_path,+time,+timezone,+locales,+umask,+environment,+home,+exec_path \
      --auto-preset-expr '_.str_replace.build_command(\"dpkg-buildpackage\", \"$build_command\")' \
      ./$(basename "$dsc") -- null > /build/reprotest.log 2>&1 || { tail -n 60 /build/reprotest.log; exit 1; }"
}

build_target() { # TARGET
  local target=$1 release=${1%%-*} arch=$machine_arch out="$out_root/$1" root="$work/root-$1"
  local cross=() environment=() debbuildopts=()
  [ "$target" = "$release" ] || arch=${target#*-}
  rm -rf "$out" && mkdir -p "$out"
  echo "== Debian $(release_number "$release") ($release) for $arch"

  # The tools root: the release's dch for a backport, and for --check its reprotest.
  local tools=()
  [ "$release" = "$newest_release" ] || tools+=(devscripts faketime)
  [ -z "$check" ] || tools+=(reprotest faketime locales-all dpkg-dev)
  step "making a Debian $(release_number "$release") root for the release's own tools" "The root's log above says what failed."
  make_root "$root" "$release" deb822
  if [ ${#tools[@]} -gt 0 ]; then
    in_root "$root" "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      ${tools[*]} > /tmp/apt.log 2>&1 || { tail -n 30 /tmp/apt.log; false; }"
  fi
  local source_version
  source_version=$(source_package "$release" "$root" "$out")
  local dsc="$out/source/orbiterra_$source_version.dsc"
  echo "(orbiterra $source_version)"

  if [ "$arch" != "$machine_arch" ]; then
    # The cross build's tests run for the target under qemu, which debhelper is told.
    cross=(--host="$arch")
    environment=(DEB_BUILD_OPTIONS=crossbuildcanrunhostbinaries DEB_BUILD_PROFILES=cross)
  fi
  # The changes name the changelog's distribution (bookworm-backports for a backport).
  local distribution
  distribution=$(dpkg-parsechangelog -l "$root/build/source/orbiterra-$version/debian/changelog" -S Distribution)
  # A first backport's changes name every entry of the changelog, not only its own.
  [ "$source_version" = "$version" ] || debbuildopts=(--debbuildopt=-v0)
  local lintian=(--no-run-lintian)
  [ -z "$check" ] || lintian=(--run-lintian --lintian-opt=--display-info --lintian-opt=--pedantic
    --lintian-opt=--display-experimental --lintian-opt=--tag-display-limit=0)
  # sbuild unpacks the tarball on disk, in a folder that the build's mapped users can enter.
  mkdir -m 755 "$work/sbuild-$target"
  printf '$unshare_tmpdir_template = "%s/root.XXXXXXXXXX";\n1;\n' "$work/sbuild-$target" > "$work/sbuild-$target.conf"

  step "building the packages with sbuild" "sbuild's log, $out/orbiterra_${source_version}_$arch.build, says why."
  # The build's time stamps come from the changelog, as on Debian's build daemons.
  (cd "$out" && env -u SOURCE_DATE_EPOCH "${environment[@]}" SBUILD_CONFIG="$work/sbuild-$target.conf" \
    sbuild --chroot-mode=unshare --chroot="$(root_tarball "$release")" --dist="$distribution" "${cross[@]}" \
      --no-apt-upgrade --no-apt-distupgrade --no-run-autopkgtest --no-run-piuparts "${lintian[@]}" \
      "${debbuildopts[@]}" --jobs="$(nproc)" "$dsc" > "$work/sbuild-$target.out" 2>&1) ||
    { tail -n 80 "$out/orbiterra_${source_version}_$arch.build"; exit 1; }
  if [ -n "$check" ]; then
    # What lintian said, between sbuild's lines before and after it. (sbuild runs it as the
    # root's root, which lintian notes on every run.)
    sed -n '/^Running lintian\.\.\.$/,/^I: Lintian run was successful\.$/p' "$out/orbiterra_${source_version}_$arch.build" |
      sed '1d;$d' | sed '/^$/d;/^running with root privileges is not recommended!$/d' > "$out/lintian.txt"
    grep -q '^I: Lintian run was successful\.$' "$out/orbiterra_${source_version}_$arch.build" ||
      echo "lintian failed: see $out/orbiterra_${source_version}_$arch.build" >> "$out/lintian.txt"
    reproduce "$root" "$dsc" "$arch" "$out"
    mkdir -p "$out/reprotest"
    cp -r "$root/build/reprotest/." "$root/build/reprotest.log" "$out/reprotest/"
  fi
  end_root "$root"
  # The files belong to whoever asked for them.
  [ -z "${SUDO_UID:-}" ] || { chown "$SUDO_UID:$SUDO_GID" "$out_root" && chown -R "$SUDO_UID:$SUDO_GID" "$out"; }
  ls "$out"
}

for target in "${targets[@]}"; do
  case $target in
  bookworm | trixie | bookworm-arm64 | trixie-arm64 | bookworm-armhf | trixie-armhf) ;;
  *) echo "debian-package.sh: unknown target \"$target\" (bookworm or trixie, alone or with -arm64 or -armhf)" >&2; exit 2 ;;
  esac
done
subordinate_ids
# The tests of a cross build run under qemu, set up once for all targets.
if [[ " ${targets[*]}" == *-arm* ]]; then
  step "setting up qemu for ARM roots" "scripts/setup.sh arm says what failed."
  "$top/scripts/setup.sh" arm
fi
if [ ${#targets[@]} -eq 1 ]; then
  build_target "${targets[0]}"
  exit 0
fi

# Most of a build is the download of its build dependencies, so the targets are built side by
# side, each by this script in a process of its own; each one's output follows when it is done.
mkdir -p "$out_root"
declare -A builds
for target in "${targets[@]}"; do
  "$0" ${check:+--check} "$target" > "$out_root/$target.log" 2>&1 &
  builds[$target]=$!
done
failed=()
for target in "${targets[@]}"; do
  wait "${builds[$target]}" || failed+=("$target")
  cat "$out_root/$target.log"
done
[ -z "${SUDO_UID:-}" ] || chown "$SUDO_UID:$SUDO_GID" "$out_root"/*.log
[ ${#failed[@]} -eq 0 ] || { echo "debian-package.sh: FAILED: the build for ${failed[*]}: its output above says why." >&2; exit 1; }
