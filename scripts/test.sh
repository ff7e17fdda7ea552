#!/bin/bash
# Installs what is missing, then builds and runs every test, stage by stage. Each stage is a
# workflow of CMakePresets.json (configure, build, test) and can be run alone, e.g.
#   cmake --workflow --preset linux      or, once built,      ctest --preset linux -L e2e
#   linux       the unit tests, the Qt widget and window tests on Qt's offscreen platform, and
#               the end-to-end tests on Xvfb, on a desktop at 200 %, and under weston
#   sanitizers  the same built with AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer
#   fuzz        the picture fuzzer for a minute
#   web-layer   the layer's unit tests built for WebAssembly, under node
#   web         the web version's window tests and end-to-end test in headless chromium
#   win64/win32 the Windows builds' tests and end-to-end test under Wine (32-bit through
#               qemu's i386 emulator)
#   package     every package built, then checked: the Debian source package built twice for
#               Debian 12 and 13 in clean roots, with lintian, hardening, autopkgtest and
#               piuparts, and the Debian 12 package installed with apt from one-line sources;
#               the Debian 12 package for 64-bit Raspberry Pi OS (arm64) cross-built twice,
#               its unit and window tests run under qemu, with lintian, hardening and its
#               autopkgtest in a fresh arm64 root under qemu; the zips and the MSIs installed
#               and removed, signing, and a second build of the Windows and web packages from a
#               clone compared byte for byte
#   fresh       in minimal Debian 12 and 13 roots made with mmdebstrap: the run command and the
#               test command's set-up from a clone of the last commit, then on 13 the linux
#               stage; and in a Debian 13 root without Qt, the program built with the recording
#               backend
# The fresh stage spends most of its time on downloads and in Debian roots of its own, so it runs
# from the start, beside the others in turn; its output follows theirs.
# Not run here, for the time its emulated roots take on a machine of two cores:
#   arm         the other Raspberry Pi packages (Debian 12 for armhf, Debian 13 for arm64 and
#               armhf), each built and tested as the package stage does arm64
# The package and fresh stages, and arm, make Debian roots: run as a user, they ask sudo.
# Every stage runs, even after one has failed; a line for each and the total end the output.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$top/scripts/setup.sh" test || exit 1
unset DISPLAY WAYLAND_DISPLAY

stages_in_turn=(linux sanitizers fuzz web-layer web win64 win32 package)
stages=("${stages_in_turn[@]}" fresh)
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# Runs the stage's workflow and leaves its summary line in $results/STAGE.
run_stage() { # STAGE
  local started=$SECONDS result=passed
  cmake --workflow --preset "$1" || result=FAILED
  printf '%-12s %-7s %4d s\n' "$1" "$result" $((SECONDS - started)) > "$results/$1"
}

started=$SECONDS
# The fresh stage asks sudo for its roots at once: asked here first, a password is typed at the
# terminal rather than into a stage whose output goes to a file.
[ "$(id -u)" -eq 0 ] || sudo -v || {
  echo "test.sh: the fresh and package stages make Debian roots as root: run it as root, or as a user whom sudo lets do so." >&2
  exit 1
}
echo "== fresh, beside the other stages (its output follows theirs)"
run_stage fresh > "$results/fresh.log" 2>&1 &
fresh=$!
for stage in "${stages_in_turn[@]}"; do
  echo "== $stage"
  run_stage "$stage"
done
wait "$fresh"
echo "== fresh"
cat "$results/fresh.log"

echo "== summary"
failed=0
for stage in "${stages[@]}"; do
  [ -f "$results/$stage" ] || printf '%-12s %-7s\n' "$stage" FAILED > "$results/$stage"
  cat "$results/$stage"
  grep -q FAILED "$results/$stage" && failed=1
done
printf '%-12s %-7s %4d s\n' total "$([ $failed = 0 ] && echo passed || echo FAILED)" $((SECONDS - started))
exit $failed
