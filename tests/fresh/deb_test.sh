#!/bin/bash
# The Debian package on a Debian 12 machine that has nothing else: apt installs it into a
# minimal root with one-line apt sources, its dependencies resolve and every library its
# program needs is found; then, with the tools of a display added, the package's own test runs
# there: the program starts from its menu entry on Xvfb and shows Saturn's picture, and purging
# the package leaves none of its files. Last, the part of the test command's set-up that reads
# apt's sources runs with them in their one-line form.
#
#   deb_test.sh ORBITERRA_DEB CHECKOUT SCREENSHOT_FOLDER
set -u

here=$(cd "$(dirname "$0")" && pwd)
package=$(realpath "$1")
checkout=$(realpath "$2")
shots=$(mkdir -p "$3" && realpath "$3")
source "$here/root.sh"
source "$here/../support/checks.sh"
[ "$(id -u)" -eq 0 ] || { echo "FAILED: the fresh stage makes Debian roots and must run as root"; exit 1; }
[ -f "$package" ] || { echo "FAILED: no package at $package (the package stage, or cmake --workflow --preset package-deb, makes it)"; exit 1; }

work=$(mktemp -d)
root="$work/root"
# The root registers its own qemu for 32-bit programs, for the whole machine: this machine's
# goes back in its place.
trap 'end_root "$root"; rm -rf "$work"; [ ! -e /usr/libexec/qemu-binfmt/i386-binfmt-P ] || "$here/../../scripts/setup.sh" qemu' EXIT

echo "== a minimal Debian 12 root with one-line sources only"
check "mmdebstrap makes the root" make_root "$root" one-line
check "it has no deb822 sources" [ -z "$(ls "$root/etc/apt/sources.list.d")" ]
cp "$package" "$root/root/"
deb="/root/$(basename "$package")"

echo "== the package alone"
check "apt installs it with its dependencies" in_root "$root" "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $deb > /tmp/apt.log 2>&1 || { cat /tmp/apt.log; false; }"
missing=$(in_root "$root" 'ldd /usr/bin/orbiterra | grep "not found"')
check "every library of the program is found${missing:+: $missing}" [ -z "$missing" ]

echo "== the package's own test, with a display's tools added"
git clone --quiet --no-hardlinks "$checkout" "$root/root/orbiterra"
tools="xvfb xauth x11-utils xdotool wmctrl openbox imagemagick desktop-file-utils appstream"
check "apt installs the test's tools" in_root "$root" "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $tools > /tmp/apt.log 2>&1 || { cat /tmp/apt.log; false; }"
check "the package's test passes: start, Saturn > Bild, purge" in_root "$root" "/root/orbiterra/tests/package/deb_test.sh $deb /root/screenshots"
cp "$root"/root/screenshots/*.png "$shots/" 2>/dev/null

# The part of the test command's set-up that reads apt's sources, here in their one-line form.
echo "== the 32-bit Windows set-up with one-line sources"
check "scripts/setup.sh i386 adds bookworm-backports, installs qemu and Wine, registers qemu" \
  in_root "$root" "/root/orbiterra/scripts/setup.sh i386 > /tmp/setup.log 2>&1 || { tail -n 30 /tmp/setup.log; false; }"
check "qemu comes from bookworm-backports" \
  in_root "$root" 'dpkg --compare-versions "$(dpkg-query -W -f="\${Version}" qemu-user)" ge 1:10'

report
