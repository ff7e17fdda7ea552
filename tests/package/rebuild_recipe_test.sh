#!/bin/bash
# docs/INSTALL.md's recipe for rebuilding the package with sbuild, run as it stands: on a clean
# Debian 13 machine (a minimal root, with sudo and an ordinary user who may use it, as the
# installer leaves one), the user runs each line of the recipe in turn, from the folder that
# holds a clean clone of the last commit. It must make sbuild's root, build the packages in it
# and pass the package's autopkgtest. The root needs root: run as a user, it asks sudo.
#
#   rebuild_recipe_test.sh CHECKOUT
set -u

here=$(cd "$(dirname "$0")" && pwd)
checkout=$(realpath "$1")
source "$here/../../scripts/debian_root.sh"
as_root "$0" "$@"
source "$here/../support/checks.sh"

work=$(roots_folder)
root="$work/root"
trap 'end_root "$root"; rm -rf "$work"' EXIT

# The recipe: the indented lines after its marker.
recipe=$(awk '/rebuild_recipe test runs these lines/ { on = 1; next } on && /^    / { sub(/^    /, ""); print; next } on { exit }' \
  "$checkout/docs/INSTALL.md")
check "docs/INSTALL.md has the recipe" [ -n "$recipe" ]

echo "== a minimal Debian 13 machine with sudo and an ordinary user"
check "the root is unpacked from the run's tarball" make_root "$root" trixie deb822
check "sudo is installed and the user may use it" in_root "$root" "apt-get update -qq &&
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends sudo > /tmp/apt.log 2>&1 &&
  useradd --create-home --shell /bin/bash --groups sudo pupil && echo 'pupil ALL=(ALL) NOPASSWD: ALL' > /etc/sudoers.d/pupil ||
  { tail -n 30 /tmp/apt.log; false; }"
check "the user has subordinate ids, as every new user does" grep -q '^pupil:' "$root/etc/subuid"
clone_checkout "$checkout" "$root/home/pupil/orbiterra"
in_root "$root" 'chown -R pupil:pupil /home/pupil/orbiterra'

echo "== the recipe, line by line"
while IFS= read -r line <&3; do
  [ -n "$line" ] || continue
  started=$SECONDS
  # Each line in a login shell of the user's, in the folder beside the clone; the user answers
  # yes where apt asks.
  in_root "$root" "yes | runuser --login pupil -c $(printf '%q' "$line") > /root/line.log 2>&1" ||
    { echo "FAILED: $line"; tail -n 40 "$root/root/line.log"
      # sbuild's own log says more than what it printed.
      for log in "$root"/home/pupil/*Z.build; do [ ! -f "$log" ] || { echo "== $log"; sed '/^Build finished at/,$d' "$log" | tail -n 60; }; done
      report; exit 1; }
  echo "ok: $line ($((SECONDS - started)) s)"
done 3<<<"$recipe"

echo "== what it built"
version=$(dpkg-parsechangelog -l "$checkout/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
built="$root/home/pupil/orbiterra_${version}_$arch.deb"
check "sbuild made the package" [ -f "$built" ]
check "it is orbiterra $version" [ "$(dpkg-deb -f "$built" Package Version 2>/dev/null | tr '\n' ' ')" = "Package: orbiterra Version: $version " ]

report
