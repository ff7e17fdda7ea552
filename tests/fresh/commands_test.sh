#!/bin/bash
# The README's two commands on a Debian 12 or 13 machine that has nothing of the project: a
# minimal root with deb822 apt sources only, as Debian's own images and installer write them. A
# clone of this checkout's last commit runs the run command there (it installs what it needs,
# builds, starts the program without a display and leaves a screenshot of its window); then the
# test command's whole set-up (apt's sources, the i386 architecture, qemu's registration, npm)
# and a stage, unless STAGE is "none": on Debian 13 the linux one, the program built with that
# release's compiler and Qt and tested natively, on Xvfb and under weston. (The test command
# runs every stage on the machine itself.) qemu's registration for 32-bit programs is
# the whole machine's, so a root shares this machine's where it has one; the set-up makes it
# where it has not. The roots need root: run as a user, it asks sudo.
#
#   commands_test.sh RELEASE STAGE|none CHECKOUT SCREENSHOT_FOLDER
set -u

here=$(cd "$(dirname "$0")" && pwd)
release=$1
stage=$2
checkout=$(realpath "$3")
shots=$(mkdir -p "$4" && realpath "$4")
source "$here/../../scripts/debian_root.sh"
as_root "$0" "$@"
source "$here/../support/checks.sh"
number=$(release_number "$release")

work=$(roots_folder)
root="$work/root"
trap 'end_root "$root"; rm -rf "$work"' EXIT

echo "== a minimal Debian $number root with deb822 sources only"
started=$SECONDS
check "the root is unpacked from the run's tarball" make_root "$root" "$release" deb822
check "it has no one-line sources" [ ! -e "$root/etc/apt/sources.list" ]
check "it has neither the project's tools nor the i386 architecture" \
  in_root "$root" '! command -v cmake && ! command -v git && [ -z "$(dpkg --print-foreign-architectures)" ]'
clone_checkout "$checkout" "$root/root/orbiterra"
echo "(made in $((SECONDS - started)) s)"

echo "== the run command"
started=$SECONDS
check "scripts/run.sh installs, builds and shows the window" in_root "$root" 'cd /root/orbiterra && scripts/run.sh'
echo "(took $((SECONDS - started)) s)"
shot="$root/root/orbiterra/build/screenshot-start.png"
[ -f "$shot" ] && cp "$shot" "$shots/fresh-run-$release.png"
# The window opens at 607,40 on Xvfb's screen, framed by openbox; the title bar and the menu bar
# take some rows above its client area. Two areas that are certainly inside the client area,
# whatever the menu bar's height: an empty stretch of the window's background on the right, and
# the inside of the empty memo; and the screen beside the window.
colours() { convert "$shot" -crop "$1" +repage -format '%k %[pixel:p{0,0}]' info: 2>/dev/null; }
read -r background_count background <<<"$(colours 170x140+1130+290)"
read -r memo_count memo <<<"$(colours 380x50+660+150)"
read -r _ screen <<<"$(colours 500x800+20+50)"
check "the screenshot shows the window's empty background on the right ($background)" [ "${background_count:-0}" = 1 ]
check "and the inside of the empty memo ($memo)" test "${memo_count:-0}" = 1 -a "$memo" != "$background"
check "and both differ from the screen beside the window ($screen)" \
  test -n "$screen" -a "$screen" != "$background" -a "$screen" != "$memo"

echo "== the test command's set-up$([ "$stage" = none ] || echo ", then the $stage stage")"
started=$SECONDS
check "scripts/setup.sh test sets up everything" in_root "$root" 'cd /root/orbiterra && scripts/setup.sh test'
echo "(took $((SECONDS - started)) s)"
check "the i386 architecture is added" in_root "$root" 'dpkg --print-foreign-architectures | grep -qx i386'
check "qemu is registered for 32-bit programs" [ -e /proc/sys/fs/binfmt_misc/qemu-i386 ]
check "32-bit Wine runs in the root" in_root "$root" 'wine --version'
check "npm installed the web tests' tools" [ -d "$root/root/orbiterra/tests/web/node_modules/puppeteer-core" ]
if [ "$stage" != none ]; then
  started=$SECONDS
  check "the $stage stage passes" in_root "$root" "cd /root/orbiterra && CTEST_PARALLEL_LEVEL=$(nproc) cmake --workflow --preset $stage > /tmp/$stage.log 2>&1 || { grep -E 'FAILED|Failed' /tmp/$stage.log; tail -n 60 /tmp/$stage.log; false; }"
  echo "(took $((SECONDS - started)) s)"
fi
if [ "$stage" = linux ]; then
  shot=$(find "$root/root/orbiterra/build" -name saturn-bild.png | head -n 1)
  [ -z "$shot" ] || cp "$shot" "$shots/fresh-linux-$release-saturn-bild.png"
fi
give_to_user "$shots"

report
