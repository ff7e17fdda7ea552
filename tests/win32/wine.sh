#!/bin/bash
# Runs a Windows program under Wine: the emulator the Windows builds name for their tests. A
# 64-bit program goes to the 64-bit loader; a 32-bit one to the 32-bit loader, whose i386 code
# runs through qemu's user-mode emulator (scripts/setup.sh registers it). Without a display the
# program gets an Xvfb display of its own. Wine's server for the prefix ($WINEPREFIX) is waited
# for at the end, so that the next program does not join a desktop on a display that is gone.
#
#   wine.sh PROGRAM.exe [ARGUMENTS...]
set -uo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec "$(dirname "$0")/../../scripts/with_xvfb.sh" 1400x900 "$0" "$@"
fi
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# With 32-bit Wine installed, "wine" starts the 32-bit loader for every program.
loader=wine
file -L "$1" | grep -q 'PE32+' && loader=/usr/lib/wine/wine64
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
