#!/bin/bash
# A backend other than Qt, built on a Linux machine that has no Qt at all: in a minimal Debian
# root with only a compiler, CMake, Ninja and googletest, a clone of the last commit configures
# and builds the program and the layer's unit tests with the recording backend, as
# docs/backends.md says to build with any backend; the tests pass and the program ends at once
# with exit code 0, since that backend shows nothing. The build treats warnings as errors. The
# root needs root: run as a user, it asks sudo.
#
#   no_toolkit_test.sh RELEASE CHECKOUT
set -u

here=$(cd "$(dirname "$0")" && pwd)
release=$1
checkout=$(realpath "$2")
source "$here/../../scripts/debian_root.sh"
as_root "$0" "$@"
source "$here/../support/checks.sh"

work=$(roots_folder)
root="$work/root"
trap 'end_root "$root"; rm -rf "$work"' EXIT

echo "== a minimal Debian $(release_number "$release") root with a compiler and nothing of Qt"
check "the root is unpacked from the run's tarball" make_root "$root" "$release" deb822
check "apt installs the compiler, CMake, Ninja and googletest" in_root "$root" \
  "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
     cmake ninja-build g++ libgtest-dev libgmock-dev > /tmp/apt.log 2>&1 || { tail -n 30 /tmp/apt.log; false; }"
qt=$(in_root "$root" "dpkg-query -W -f='\${Package}\n' 'libqt*' 'qt6-*' 'qt5-*' 2>/dev/null")
check "the root has no Qt package${qt:+: $qt}" [ -z "$qt" ]
clone_checkout "$checkout" "$root/root/orbiterra"

echo "== the program with the recording backend"
check "it configures" in_root "$root" \
  "cd /root/orbiterra && cmake -S . -B build -G Ninja -DORBITERRA_BACKEND=recording -DCMAKE_COMPILE_WARNING_AS_ERROR=ON > /tmp/configure.log 2>&1 ||
     { cat /tmp/configure.log; false; }"
check "it builds without a warning" in_root "$root" \
  "cd /root/orbiterra && cmake --build build > /tmp/build.log 2>&1 || { tail -n 60 /tmp/build.log; false; }"
check "the layer's unit tests pass" in_root "$root" \
  "cd /root/orbiterra && ctest --test-dir build --output-on-failure -j 2 > /tmp/ctest.log 2>&1 || { tail -n 60 /tmp/ctest.log; false; }"
check "the program runs and ends with exit code 0" in_root "$root" "cd /root/orbiterra/demo && ../build/src/orbiterra"

report
