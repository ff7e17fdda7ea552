#!/bin/bash
# The Debian 12 package on a Debian 12 machine that has nothing else and one-line apt sources:
# apt installs it into a minimal root, its dependencies resolve and every library its program
# needs is found. (The package's own test, in a root of each release, is its autopkgtest in
# debian_test.sh.) Then the part of the test command's set-up that reads apt's sources runs with
# them in their one-line form. The roots need root: run as a user, it asks sudo.
#
#   one_line_sources_test.sh CHECKOUT
set -u

here=$(cd "$(dirname "$0")" && pwd)
checkout=$(realpath "$1")
source "$here/../../scripts/debian_root.sh"
as_root "$0" "$@"
source "$here/../support/checks.sh"
package=$(ls "$checkout"/build-deb/bookworm/orbiterra_*_"$(dpkg --print-architecture)".deb 2>/dev/null | head -n 1)
[ -n "$package" ] || { echo "FAILED: no Debian 12 package in build-deb/bookworm (scripts/debian-package.sh bookworm makes it)"; exit 1; }

work=$(roots_folder)
root="$work/root"
trap 'end_root "$root"; rm -rf "$work"' EXIT

echo "== a minimal Debian 12 root with one-line sources only"
check "the root is unpacked from the run's tarball" make_root "$root" bookworm one-line
check "it has no deb822 sources" [ -z "$(ls "$root/etc/apt/sources.list.d")" ]
cp "$package" "$root/root/"
deb="/root/$(basename "$package")"

echo "== the package alone"
check "apt installs it with its dependencies" in_root "$root" "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $deb > /tmp/apt.log 2>&1 || { cat /tmp/apt.log; false; }"
missing=$(in_root "$root" 'ldd /usr/bin/orbiterra | grep "not found"')
check "every library of the program is found${missing:+: $missing}" [ -z "$missing" ]

# The part of the test command's set-up that reads apt's sources, here in their one-line form.
echo "== the 32-bit Windows set-up with one-line sources"
clone_checkout "$checkout" "$root/root/orbiterra"
check "scripts/setup.sh i386 adds bookworm-backports, installs qemu and Wine, registers qemu" \
  in_root "$root" "/root/orbiterra/scripts/setup.sh i386 > /tmp/setup.log 2>&1 || { tail -n 30 /tmp/setup.log; false; }"
check "qemu comes from bookworm-backports" \
  in_root "$root" 'dpkg --compare-versions "$(dpkg-query -W -f="\${Version}" qemu-user)" ge 1:10'

report
