#!/bin/bash
# Checks a cross-built orbiterra.exe without running it: a GUI program of the expected kind
# that needs no DLL beyond Windows' own and carries the icon, the manifest and the version.
#
#   check_exe.sh ORBITERRA_EXE i686|x86_64
set -u
exe=$1
arch=$2
source "$(dirname "$0")/../support/checks.sh"

case "$arch" in
  i686) kind="PE32 executable (GUI) Intel 80386" ;;
  x86_64) kind="PE32+ executable (GUI) x86-64" ;;
  *) echo "unknown architecture $arch"; exit 2 ;;
esac
resources=$(mktemp)
trap 'rm -f "$resources"' EXIT
"$arch-w64-mingw32-objcopy" -O binary --only-section=.rsrc "$exe" "$resources"
has() { LC_ALL=C grep -aqP "$1" "$resources"; }
only_system_dlls() {
  ! "$arch-w64-mingw32-objdump" -p "$exe" | awk '/DLL Name:/ { print tolower($3) }' \
    | grep -vqE '^(kernel32|user32|gdi32|comctl32|msimg32|ole32|windowscodecs|msvcrt|advapi32|shell32)\.dll$'
}

check "$(basename "$exe") is a $kind" grep -q "$kind" <(file "$exe")
check "it needs no DLL beyond Windows' own" only_system_dlls
# Resource names and version strings are UTF-16, the manifest is UTF-8 text.
check "it carries the icon MAINICON" has 'M\x00A\x00I\x00N\x00I\x00C\x00O\x00N\x00'
check "its manifest runs it as the invoker" has 'requestedExecutionLevel level="asInvoker"'
check "its manifest declares it not DPI-aware" has '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">false</dpiAware>'
check "its manifest asks for version 6 of the common controls" has 'Microsoft\.Windows\.Common-Controls" version="6\.0\.0\.0"'
check "it carries version information" has 'P\x00r\x00o\x00d\x00u\x00c\x00t\x00N\x00a\x00m\x00e\x00'

report
