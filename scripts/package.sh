#!/bin/bash
# Installs what is missing and makes the packages, each from a Release build of its own:
#   build-deb/RELEASE/    the Debian source package and the packages built from it for Debian 12
#                         (bookworm) and 13 (trixie), each in a clean root (scripts/debian-package.sh;
#                         needs root or sudo)
#   build-package-win32/  the zip and the MSI of the 32-bit Windows program
#   build-package-win64/  the MSI of the 64-bit Windows program
#   build-web-site/       the web version's folder and its zip (scripts/web-site.sh)
# Their time stamps come from the last commit (SOURCE_DATE_EPOCH), so that two builds of one
# commit, in any two folders, give the same bytes.
#
#   scripts/package.sh [--check] [debian [TARGET...]|windows|web]...
#                           every kind when none is named; --check and the Debian targets (the
#                           releases for this machine when none is named, or for arm64 and
#                           armhf): see debian-package.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

check=()
[ "${1:-}" = --check ] && { check=(--check); shift; }
kinds=()
kind=
debian_targets=()
for argument in "$@"; do
  case $argument in
  debian | windows | web) kind=$argument; kinds+=("$kind") ;;
  *)
    [ "$kind" = debian ] || { echo "package.sh: unknown kind \"$argument\" (debian, windows or web)" >&2; exit 2; }
    debian_targets+=("$argument") ;;
  esac
done
[ ${#kinds[@]} -gt 0 ] || kinds=(debian windows web)

"$top/scripts/setup.sh" package
cd "$top"
for kind in "${kinds[@]}"; do
  case $kind in
  debian) "$top/scripts/debian-package.sh" "${check[@]}" "${debian_targets[@]}" ;;
  windows)
    for workflow in package-win32 package-win64; do
      cmake --workflow --preset "$workflow"
    done ;;
  web) "$top/scripts/web-site.sh" ;;
  esac
done
