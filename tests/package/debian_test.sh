#!/bin/bash
# The Debian packages of one release as Debian checks a package, each check on what
# scripts/debian-package.sh --check built from the source package in a clean root (it is in
# build-deb/RELEASE/):
#   - the release's lintian finds nothing on the source and the binary packages (what it would
#     find at any level, pedantic included, is fixed or overridden in debian/ with its reason);
#   - hardening-check finds the hardening of dpkg-buildflags in the program;
#   - reprotest's build of the source, varied (build path, time, time zone, locale, umask,
#     environment, home, PATH) and with the nocheck build profile, gives the same bytes as
#     sbuild's;
#   - the package's autopkgtest passes with autopkgtest's own runner, in a root unpacked from the
#     run's tarball of the release and the package's architecture (autopkgtest-virt-unshare),
#     that has nothing but the package and what its test needs;
#   - piuparts installs and purges it with nothing left behind, from the same tarball, and on
#     Debian 13 upgrades to it from the Debian 12 package.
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
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT

out="$top/build-deb/$target"
machine_arch=$(dpkg --print-architecture)
arch=$machine_arch
[ "$target" = "$release" ] || arch=${target#*-}
deb=$(ls "$out"/orbiterra_*_"$arch".deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAILED: no package in $out (scripts/debian-package.sh --check $target makes it)"; exit 1; }
dsc=$(ls "$out"/source/orbiterra_*.dsc | head -n 1)
echo "== $(basename "$deb") for Debian $(release_number "$release")"

echo "== lintian"
check "lintian finds nothing on the source and the packages" test -f "$out/lintian.txt" -a ! -s "$out/lintian.txt"
[ ! -s "$out/lintian.txt" ] || cat "$out/lintian.txt"

echo "== the build"
dpkg-deb -x "$deb" "$work/package"
# (Control flow protection is left out: hardening-check looks for the IBT and SHSTK property in
# the program's notes, which no program of Debian 12 or 13 carries, apt and dpkg included.)
hardening-check --nocfprotection "$work/package/usr/bin/orbiterra" > "$work/hardening.txt" 2>&1
check "hardening-check finds PIE, the stack protector, fortified calls, relro and bind now" [ $? = 0 ]
cat "$work/hardening.txt"
# (reprotest lists the packages' hashes only when its build gave the same bytes, and keeps no
# copy of packages that are the same.)
check "reprotest found no difference" test -f "$out/reprotest/experiment-1.diff" -a ! -s "$out/reprotest/experiment-1.diff"
for package in "$out"/*.deb; do
  check "$(basename "$package") is the same from reprotest's varied build" \
    grep -qxF "$(sha256sum "$package" | cut -d' ' -f1)  ./$(basename "$package")" "$out/reprotest/SHA256SUMS"
done

echo "== autopkgtest in a root of Debian $(release_number "$release") for $arch"
tarball=$(root_tarball "$release" "$arch")
check "the run's root tarball is there" [ -s "$tarball" ]
mkdir -p "$work/test"
cp "$deb" "$dsc" "$out"/source/orbiterra_*.tar.* "$work/test/"
(cd "$work/test" && autopkgtest --apt-upgrade --output-dir "$work/test/autopkgtest" ./"$(basename "$deb")" ./"$(basename "$dsc")" \
  -- unshare --release "$release" --arch "$arch" --tarball "$tarball" --prefix "$work/unshare." > "$work/test/autopkgtest.log" 2>&1)
autopkgtest_exit=$?
check "autopkgtest passes (exit code $autopkgtest_exit)" [ "$autopkgtest_exit" = 0 ]
[ "$autopkgtest_exit" = 0 ] || tail -n 60 "$work/test/autopkgtest.log"
mkdir -p "$top/build-deb/screenshots"
for shot in "$work"/test/autopkgtest/artifacts/screenshots/installed-*.png; do
  [ ! -f "$shot" ] || cp "$shot" "$top/build-deb/screenshots/installed-$target-${shot##*/installed-}"
done
give_to_user "$top/build-deb/screenshots"

[ "$arch" = "$machine_arch" ] || { report; exit; }

echo "== piuparts"
mirror=$(release_sources "$release" | awk '$2 == release { print $1; exit }' release="$release")
# Debian 13's debconf leaves its own temporary folder behind when it has configured packages;
# Debian 12's piuparts does not know it yet.
piuparts=(piuparts --basetgz="$tarball" --distribution="$release" --mirror="$mirror main"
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
