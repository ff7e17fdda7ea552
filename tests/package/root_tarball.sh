#!/bin/bash
# Makes the run's root tarball of a release and architecture ahead of the test that needs it
# (scripts/debian_root.sh's root_tarball), so that an emulated root's tarball is made while the
# packages are still being built rather than after. Needs root: run as a user, it asks sudo.
#
#   root_tarball.sh RELEASE ARCH CHECKOUT
set -eu
top=$(realpath "$3")
source "$top/scripts/debian_root.sh"
as_root "$0" "$@"
# (Outside a run of the test command, which keeps its tarballs in ORBITERRA_ROOTS, there is
# nowhere to keep one for the next test: that test then makes its own.)
[ -n "${ORBITERRA_ROOTS:-}" ] || { echo "(no ORBITERRA_ROOTS: nothing made ahead)"; exit 0; }
tarball=$(root_tarball "$1" "$2")
[ -s "$tarball" ] && echo "made $tarball"
