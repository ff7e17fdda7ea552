#!/bin/bash
# The Debian packages of one release as Debian checks a package, each check on what
# scripts/debian-package.sh --check built from the source package in a clean root (it is in
# build-deb/RELEASE/):
#   - the release's lintian finds nothing on the source and the binary packages (what it would
#     find at any level, pedantic included, is fixed or overridden in debian/ with its reason);
#   - the program carries the hardening of dpkg-buildflags;
#   - a second build of the same source in another folder, with the nocheck build profile, gives
#     the same bytes;
#   - the package's autopkgtest passes with autopkgtest's own runner, in a fresh root of the
#     release and the package's architecture that has nothing but the package and what its test
#     needs;
#   - piuparts installs and purges it with nothing left behind, and on Debian 13 upgrades to it
#     from the Debian 12 package.
# A package for another architecture (TARGET RELEASE-ARCH: arm64, armhf) is cross-built, and
# its autopkgtest runs in a root of that architecture under qemu's emulator; its installation
# and removal are those of the same source's native build, which piuparts checks.
# Needs root for the roots: run as a user, it asks sudo.
#
#   debian_test.sh TARGET CHECKOUT          TARGET: bookworm, trixie, or either with -arm64, -armhf
set -u
target=$1
release=${target%%-*}
top=$(realpath "$2")
source "$top/scripts/debian_root.sh"
as_root "$0" "$@"
source "$top/tests/support/checks.sh"
work=$(roots_folder)
root="$work/root"
trap 'end_root "$root" 2>/dev/null; rm -rf "$work"' EXIT

out="$top/build-deb/$target"
machine_arch=$(dpkg --print-architecture)
arch=$machine_arch emulated=()
[ "$target" = "$release" ] || { arch=${target#*-}; emulated=(--architectures="$arch"); }
deb=$(ls "$out"/orbiterra_*_"$arch".deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAILED: no package in $out (scripts/debian-package.sh --check $target makes it)"; exit 1; }
dsc=$(ls "$out"/orbiterra_*.dsc | head -n 1)
echo "== $(basename "$deb") for Debian $(release_number "$release")"

echo "== lintian"
check "lintian finds nothing on the source and the packages" test -f "$out/lintian.txt" -a ! -s "$out/lintian.txt"
[ ! -s "$out/lintian.txt" ] || cat "$out/lintian.txt"

echo "== the build"
dpkg-deb -x "$deb" "$work/package"
program="$work/package/usr/bin/orbiterra"
check "the program is position independent" bash -c "readelf -h '$program' | grep -q 'DYN (Position-Independent Executable file)\|DYN (Shared object file)'"
check "its relocations are read-only once it runs (relro, bind now)" \
  bash -c "readelf -lW '$program' | grep -q GNU_RELRO && readelf -dW '$program' | grep -q 'BIND_NOW\|FLAGS.*NOW'"
check "it has the stack protector and fortified libc calls" \
  bash -c "readelf -sW --dyn-syms '$program' | grep -q __stack_chk_fail && readelf -sW --dyn-syms '$program' | grep -q '__[a-z]*_chk@'"
for package in "$out"/*.deb; do
  check "$(basename "$package") is the same from a build in another folder" cmp "$package" "$out/second/$(basename "$package")"
done

echo "== autopkgtest in a fresh Debian $(release_number "$release") $arch root"
check "mmdebstrap makes the root" make_root "$root" "$release" deb822 --include=autopkgtest,dpkg-dev "${emulated[@]}"
mkdir -p "$root/build"
cp "$deb" "$dsc" "$out"/orbiterra_*.tar.* "$root/build/"
in_root "$root" "cd /build && apt-get update -qq && autopkgtest --output-dir /build/autopkgtest \
  ./$(basename "$deb") ./$(basename "$dsc") -- null > /build/autopkgtest.log 2>&1"
autopkgtest_exit=$?
check "autopkgtest passes (exit code $autopkgtest_exit)" [ "$autopkgtest_exit" = 0 ]
[ "$autopkgtest_exit" = 0 ] || tail -n 60 "$root/build/autopkgtest.log"
mkdir -p "$top/build-deb/screenshots"
for shot in "$root"/build/autopkgtest/artifacts/screenshots/installed-*.png; do
  [ ! -f "$shot" ] || cp "$shot" "$top/build-deb/screenshots/installed-$target-${shot##*/installed-}"
done
give_to_user "$top/build-deb/screenshots"
end_root "$root"

[ ${#emulated[@]} -eq 0 ] || { report; exit; }

echo "== piuparts"
mirror=$(release_sources "$release" | awk '$2 == release { print $1; exit }' release="$release")
mmdebstrap --quiet --variant=minbase "$release" "$work/base.tgz" "deb $mirror $release main" ||
  echo "FAILED: mmdebstrap could not make piuparts' base"
# Debian 13's debconf leaves its own temporary folder behind when it has configured packages;
# Debian 12's piuparts does not know it yet.
piuparts=(piuparts --basetgz="$work/base.tgz" --distribution="$release" --mirror="$mirror main"
  --tmpdir="$work" --no-eatmydata --ignore=/var/cache/debconf/tmp.ci/)
if [ "$release" = trixie ] && compgen -G "$top/build-deb/bookworm/orbiterra_*_$arch.deb" >/dev/null; then
  # The Debian 12 package, offered to apt: piuparts installs it first, then upgrades to this one.
  mkdir -p "$work/previous"
  cp "$top"/build-deb/bookworm/orbiterra_*_"$arch".deb "$work/previous/"
  (cd "$work/previous" && dpkg-scanpackages --multiversion . > Packages 2>/dev/null)
  piuparts+=(--bindmount="$work/previous" --extra-repo="deb [trusted=yes] file://$work/previous ./")
  what="installs it, upgrades to it from the Debian 12 package and purges it"
else
  what="installs and purges it"
fi
"${piuparts[@]}" "$deb" > "$work/piuparts.log" 2>&1
piuparts_exit=$?
check "piuparts $what, with nothing left behind" [ "$piuparts_exit" = 0 ]
[ "$piuparts_exit" = 0 ] || tail -n 60 "$work/piuparts.log"
if [ "$release" = trixie ] && [ -d "$work/previous" ]; then
  check "piuparts did upgrade from the Debian 12 package" grep -q "PASS: Installation, upgrade and purging tests" "$work/piuparts.log"
fi
grep -E "(PASS|FAIL):" "$work/piuparts.log" | tail -n 3

report
