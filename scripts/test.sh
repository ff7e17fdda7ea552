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
#   package     every package built, then checked: the Debian source package built with sbuild
#               for Debian 12 and 13, with lintian, hardening-check, reprotest, autopkgtest and
#               piuparts, and the Debian 12 package installed with apt from one-line sources;
#               the Debian 12 package for 64-bit Raspberry Pi OS (arm64) cross-built the same
#               way, its unit and window tests run under qemu, and its autopkgtest in an arm64
#               root under qemu; docs/INSTALL.md's rebuild recipe as it stands; the zips and the
#               MSIs installed and removed, signing, and a second build of the Windows and web
#               packages from a clone compared byte for byte
#   fresh       in minimal Debian 12 and 13 roots: the run command and the
#               test command's set-up from a clone of the last commit, then on 13 the linux
#               stage; and in a Debian 13 root without Qt, the program built with the recording
#               backend
# The stages run side by side in four lanes, each lane's stages in turn: the stages built and
# tested natively (linux to web), the Windows ones (win64, win32), package, and fresh. Also on two
# cores: the Windows tests take turns in one Wine prefix and the package and fresh stages wait
# for downloads and emulators, so that the lanes fill what each leaves idle, and the package
# stage, the longest, starts at once. ctest runs each stage's tests as many at once as the
# machine has cores, but for those that share a resource (a Wine prefix: see
# tests/win32/CMakeLists.txt). The Debian roots of the whole run come from one tarball per
# release and architecture, made by the first test that needs it (scripts/debian_root.sh), an
# emulated one's ahead, while the packages are built. The first lane's output comes as it
# runs, each other's when it is done; every stage's time ends the output.
# Not run here, for the time its emulated roots take on a machine of two cores:
#   arm         the other Raspberry Pi packages (Debian 12 for armhf, Debian 13 for arm64 and
#               armhf), each built and tested as the package stage does arm64
# The package and fresh stages, and arm, make Debian roots: run as a user, they ask sudo.
# Every stage runs, even after one has failed; a line for each and the total end the output.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$top/scripts/setup.sh" test || exit 1
unset DISPLAY WAYLAND_DISPLAY

lanes=("linux sanitizers fuzz web-layer web" "win64 win32" package fresh)
results=$(mktemp -d)
# The run's root tarballs, on disk beside the roots (Debian 13 keeps /tmp in memory), removed at
# its end: nothing is kept from one run to the next.
# (The folder is open to read: sbuild and autopkgtest unpack them as the subordinate ids they map
# the root's users to.)
ORBITERRA_ROOTS=$(mktemp -d -p /var/tmp orbiterra-tarballs.XXXXXX)
chmod 755 "$ORBITERRA_ROOTS"
export ORBITERRA_ROOTS
trap 'rm -rf "$results"; sudo_root rm -rf "$ORBITERRA_ROOTS"' EXIT
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

sudo_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# Runs the stage's workflow and leaves its summary line in $results/STAGE.
run_stage() { # STAGE
  local started=$SECONDS result=passed
  cmake --workflow --preset "$1" || result=FAILED
  printf '%-12s %-7s %4d s\n' "$1" "$result" $((SECONDS - started)) > "$results/$1"
}

# Runs the lane's stages in turn.
run_lane() { # STAGE...
  local stage
  for stage in "$@"; do
    echo "== $stage"
    run_stage "$stage"
  done
}

started=$SECONDS
# The package and fresh stages ask sudo for their roots: asked here first, a password is typed at
# the terminal rather than into a stage whose output goes to a file.
[ "$(id -u)" -eq 0 ] || sudo -v || {
  echo "test.sh: the fresh and package stages make Debian roots as root: run it as root, or as a user whom sudo lets do so." >&2
  exit 1
}
echo "== $(nproc) cores, ${#lanes[@]} lanes; beside the first, whose output follows:$(printf ' [%s]' "${lanes[@]:1}")"
pids=()
for lane in "${lanes[@]:1}"; do
  # shellcheck disable=SC2086 # a lane is its stages' names
  run_lane $lane > "$results/lane-${lane%% *}.log" 2>&1 &
  pids+=($!)
done
# shellcheck disable=SC2086
run_lane ${lanes[0]}
for pid in "${pids[@]}"; do wait "$pid"; done
for lane in "${lanes[@]:1}"; do
  cat "$results/lane-${lane%% *}.log"
done

echo "== summary"
failed=0
# A stage passed only where its line says so: one that left no line (or whose line is gone) did
# not.
for stage in ${lanes[*]}; do
  if [ -s "$results/$stage" ]; then cat "$results/$stage"; else printf '%-12s %-7s\n' "$stage" FAILED; fi
  grep -qs " passed " "$results/$stage" || failed=1
done
printf '%-12s %-7s %4d s  (%d cores, %d lanes)\n' total "$([ $failed = 0 ] && echo passed || echo FAILED)" $((SECONDS - started)) "$(nproc)" ${#lanes[@]}
exit $failed
