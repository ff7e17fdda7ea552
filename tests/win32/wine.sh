#!/bin/bash
# Runs a Windows program under Wine: the emulator the Windows builds name for their tests. A
# 64-bit program goes to the 64-bit loader; a 32-bit one to the 32-bit loader, whose i386 code
# runs through qemu's user-mode emulator (scripts/setup.sh registers it). Without a display the
# program gets an Xvfb display of its own. Wine's server for the prefix ($WINEPREFIX) is waited
# for at the end, so that the next program does not join a desktop on a display that is gone.
#
#   wine.sh PROGRAM.exe [ARGUMENTS...]
#   wine.sh --loader PROGRAM.exe|i686|x86_64
#                     prints the loader for that program or architecture, for a test that runs
#                     Wine's own programs (msiexec, reg, rundll32) or starts one itself
set -uo pipefail

# With 32-bit Wine installed, "wine" starts the 32-bit loader for every program.
loader_for() { # PROGRAM.exe|i686|x86_64
  case $1 in
    x86_64) echo /usr/lib/wine/wine64 ;;
    i686) echo wine ;;
    *) if file -L "$1" | grep -q 'PE32+'; then echo /usr/lib/wine/wine64; else echo wine; fi ;;
  esac
}
if [ "${1:-}" = --loader ]; then
  [ $# -eq 2 ] || { echo "usage: wine.sh --loader PROGRAM.exe|i686|x86_64" >&2; exit 2; }
  loader_for "$2"
  exit 0
fi

if [ -z "${DISPLAY:-}" ]; then
  exec "$(dirname "$0")/../../scripts/with_xvfb.sh" 1400x900 "$0" "$@"
fi
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
loader=$(loader_for "$1")
# A new prefix is made and its server ended before the first program runs in it, as on a
# machine where Wine has been set up once.
if [ ! -d "${WINEPREFIX:-$HOME/.wine}" ]; then
  "$loader" wineboot -i > /dev/null 2>&1
  wineserver -w
fi
"$loader" "$@"
status=$?
wineserver -w
exit $status
