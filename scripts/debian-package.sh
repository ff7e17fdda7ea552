#!/bin/bash
# Builds Orbiterra's Debian source package and, from it, its packages for Debian 12 (bookworm)
# and Debian 13 (trixie), each in a fresh root of that release that holds only what the build
# needs, as Debian's build daemons do. The last commit is built, not what is uncommitted.
#
#   scripts/debian-package.sh [--check] [TARGET...]
#
# TARGET: a release, bookworm or trixie, built for this machine's architecture (both releases when
# none is named), or RELEASE-ARCH for another architecture: arm64 or armhf (the Raspberry Pi's),
# cross-built in a root of this machine's architecture with the release's cross compilers and
# the target's libraries beside its own (multiarch), as Debian cross-builds a package; the
# build's tests run for the target under qemu's user-mode emulator. Targets are built side by
# side. The source package and the packages land in build-deb/TARGET/, each target's output,
# when there are several, in build-deb/TARGET.log. Debian 13 builds the source package as it is;
# for Debian 12 it is rebuilt the way Debian backports a package, with a changelog entry of its
# own (VERSION~bpo12+1), so that the Debian 12 package is older than the Debian 13 one and
# upgrades to it. With --check the root also builds the same source a second
# time in another folder (build-deb/TARGET/second/), with the nocheck build profile, which must
# not change a byte of the packages, and runs the release's lintian on the packages and the
# source (build-deb/TARGET/lintian.txt), for the package stage's tests.
# Needs root for mmdebstrap and chroot: run as a user, it asks sudo.
set -euo pipefail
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
trap 'for root in "$work"/root-*; do [ -d "$root" ] && end_root "$root"; done; rm -rf "$work"' EXIT

# A changelog entry that makes the source a backport to RELEASE. It is dated by the last commit
# (so that two builds of one commit agree), and at least a second after the entry before it.
backport_entry() { # RELEASE VERSION
  local previous date
  previous=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Timestamp)
  date=${SOURCE_DATE_EPOCH:-0}
  [ "$date" -gt "$previous" ] || date=$((previous + 1))
  printf 'orbiterra (%s) %s-backports; urgency=medium\n\n  * Rebuilt for Debian %s.\n\n -- %s  %s\n\n' \
    "$2" "$1" "$(release_number "$1")" "Orbiterra developers <developers@orbiterra.invalid>" \
    "$(LC_ALL=C date -u -R -d "@$date")"
}

build_target() { # TARGET
  local target=$1 release=${1%%-*} arch=$machine_arch root="$work/root-$1" out="$out_root/$1"
  local source_version=$version changes= foreign=() cross_tools= cross_deps= builder=dpkg-buildpackage profiles= options=
  [ "$target" = "$release" ] || arch=${target#*-}
  if [ "$arch" != "$machine_arch" ]; then
    # The target's packages beside the machine's: build-dep takes the target's libraries and the
    # machine's tools, and dpkg-buildpackage cross-builds with the cross profile and the
    # compilers dpkg-architecture expects (it warns of any other).
    local gnu_type
    gnu_type=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
    foreign=(--architectures="$machine_arch,$arch")
    cross_tools="DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends crossbuild-essential-$arch >/dev/null"
    cross_deps="-a $arch -Pcross"
    builder="env CC=$gnu_type-gcc CXX=$gnu_type-g++ dpkg-buildpackage --host-arch $arch"
    profiles=cross
    # The build's tests run for the target under qemu, which debhelper is told.
    options=crossbuildcanrunhostbinaries
  fi
  # A first backport's changes name every entry of the changelog, not only its own.
  [ "$release" = "$newest_release" ] || { source_version="$version~bpo$(release_number "$release")+1"; changes=-v0; }
  rm -rf "$out" && mkdir -p "$out"

  step "making a Debian $(release_number "$release") $arch build root" "Check that mmdebstrap can reach the archive apt uses."
  echo "== Debian $(release_number "$release") ($release) for $arch: orbiterra $source_version"
  # (Debian 13's mmdebstrap leaves the packages of priority required, useradd's among them, out
  # of a buildd root.)
  make_root "$root" "$release" deb822 --variant=buildd --include=passwd "${foreign[@]}"
  mkdir -p "$root/build/source"
  # Root reads a checkout that may be an ordinary user's: git is told that it is safe.
  git -c safe.directory="$top" -C "$top" archive --format=tar --prefix="orbiterra-$version/" HEAD | tar -x -C "$root/build/source"
  if [ "$source_version" != "$version" ]; then
    local debian="$root/build/source/orbiterra-$version/debian"
    { backport_entry "$release" "$source_version"; cat "$debian/changelog"; } > "$work/changelog" &&
      mv "$work/changelog" "$debian/changelog"
    # The Standards-Version is the older release's newest: its lintian has nothing to override.
    sed -i '/^# The standards version:/,/out-of-date-standards-version/d' "$debian/source/lintian-overrides"
  fi

  # Packages are built by an ordinary user, in a folder of a name the build must not depend on.
  step "building the source package and installing its build dependencies in the root" "The root's log above says which package failed."
  in_root "$root" "set -e
    useradd --create-home builder
    cd /build/source && dpkg-source --build orbiterra-$version >/dev/null
    apt-get update -qq
    $cross_tools
    DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends $cross_deps ./orbiterra_$source_version.dsc >/dev/null
    chown -R builder /build"
  # FOLDER [nocheck]
  build_in() {
    local wanted=$profiles wanted_options=$options
    [ -z "${2:-}" ] || { wanted=${wanted:+$wanted,}$2; wanted_options="${wanted_options:+$wanted_options }$2"; }
    step "building the packages in $1${2:+ ($2)}" "The build's own output above says why."
    in_root "$root" "set -e
      cd /build && runuser -u builder -- mkdir -p $1
      runuser -u builder -- dpkg-source --extract source/orbiterra_$source_version.dsc $1/orbiterra-$version >/dev/null
      cd $1/orbiterra-$version && ${wanted_options:+DEB_BUILD_OPTIONS='$wanted_options'} \\
        runuser -u builder -- $builder ${wanted:+-P$wanted} -us -uc --jobs=auto $changes > ../build.log 2>&1 ||
        { tail -n 80 ../build.log; exit 1; }"
  }
  build_in /build/first
  [ -z "$check" ] || build_in /build/a/second/folder nocheck
  cp "$root"/build/first/orbiterra_* "$root"/build/first/orbiterra-dbgsym_* "$root/build/first/build.log" "$out/"
  if [ -n "$check" ]; then
    mkdir -p "$out/second"
    cp "$root"/build/a/second/folder/*.deb "$out/second/"
    step "running lintian in the root" "Check that the root can install lintian."
    # The release's own lintian, as an ordinary user, on the source and every binary package.
    in_root "$root" "set -e
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lintian >/dev/null
      cd /build/first && runuser -u builder -- lintian --display-info --pedantic --display-experimental --tag-display-limit 0 \
        orbiterra_${source_version}_$arch.changes > lintian.txt 2>&1 || true"
    cp "$root/build/first/lintian.txt" "$out/"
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
# The tests of a cross build run under qemu, set up once for all targets.
if [[ " ${targets[*]}" == *-arm* ]]; then
  step "setting up qemu for ARM roots" "scripts/setup.sh arm says what failed."
  "$top/scripts/setup.sh" arm
fi
if [ ${#targets[@]} -eq 1 ]; then
  build_target "${targets[0]}"
  exit 0
fi

# Most of a build is the download of its root and build dependencies, so the targets are built
# side by side, each by this script in a process of its own; each one's output follows when it
# is done.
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
