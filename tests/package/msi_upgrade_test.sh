#!/bin/bash
# Every MSI replaces the Orbiterra it finds of the same or an earlier version, and none replaces
# a later one: in one Wine prefix, silently (/qn), the 64-bit package, then one rebuilt with
# other contents under the same version, then a later version, then the first package again and
# the 32-bit package of the first version, both refused with the reason. After each step one
# Orbiterra is listed, one shortcut is there, and the program in Program Files is the one the
# last accepted package brought. The packages of other contents and of the later version are
# made as their builds would make them: from the files this build laid out, changed.
#
#   msi_upgrade_test.sh ORBITERRA_32BIT_MSI ORBITERRA_64BIT_MSI
set -u

here=$(cd "$(dirname "$0")" && pwd)
msi32=$(realpath "$1")
msi64=$(realpath "$2")
work=$(mktemp -d)
source "$here/../support/checks.sh"
source "$here/msi_helpers.sh"
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
loader=$("$here/../win32/wine.sh" --loader x86_64)
"$loader" wineboot -i >/dev/null 2>&1
# One Wine server for the whole test: one that ends after a step while the next starts another
# may leave it reading the registry as it was before that step.
wineserver -p
installed="$WINEPREFIX/drive_c/Program Files/Orbiterra/orbiterra.exe"
laid_out="$(dirname "$msi64")/msi/files/orbiterra.exe"

version=$(msiinfo export "$msi64" Property | awk '$1 == "ProductVersion" { print $2 }' | tr -d '\r')
later=$(echo "$version" | awk -F. '{ print $1 "." $2 "." $3 + 1 }')
echo "== the packages: $version, $version with other contents, $later"
remade_package "$msi64" x64 "$work/rebuilt.msi" sh -c 'printf rebuilt >> files/orbiterra.exe'
remade_package "$msi64" x64 "$work/later.msi" sh -c "sed -i 's/$version/$later/g' orbiterra.wxs && printf later >> files/orbiterra.exe"
cat "$laid_out" > "$work/rebuilt.exe" && printf rebuilt >> "$work/rebuilt.exe"
cat "$laid_out" > "$work/later.exe" && printf later >> "$work/later.exe"
product_code() { msiinfo export "$1" Property | awk '$1 == "ProductCode" { print $2 }' | tr -d '\r'; }
check "the rebuilt package is another product" [ "$(product_code "$work/rebuilt.msi")" != "$(product_code "$msi64")" ]
check "the same contents are the same product" \
  [ "$(remade_package "$msi64" x64 "$work/again.msi" true && product_code "$work/again.msi")" = "$(product_code "$msi64")" ]

windows_path() { winepath -w "$1" 2>/dev/null; }
# installs LOADER MSI: msiexec /i MSI /qn, its log in $work/log.
installs() { "$1" msiexec /i "$(windows_path "$2")" /qn /l*v "$(windows_path "$work/log")" > /dev/null 2>&1; }
refuses() { ! installs "$@"; }
log_says() { grep -aqF "$1" "$work/log"; }
# refused_for PROPERTY MSI: the package's launch condition on PROPERTY, which finding a later
# version sets, gives the reason, and the last install's log says that it found one. (Wine's
# msiexec does not write the reason into its log, as Windows' does.)
refused_for() {
  msiinfo export "$2" LaunchCondition | tr -d '\r' | grep -qxF "NOT $1	$refusal" && log_says "Property(S): $1 = {"
}
# one_orbiterra EXE: one entry in Programs and Features, one shortcut, and EXE in Program Files.
one_orbiterra() {
  local entries links
  entries=$(orbiterra_entries)
  links=$(shortcuts)
  check "$2: Programs and Features lists one Orbiterra ($entries)" [ "$entries" = 1 ]
  check "$2: the Start menu has one shortcut ($links)" [ "$links" = 1 ]
  check "$2: Program Files holds its orbiterra.exe" cmp -s "$installed" "$1"
}
refusal="Eine neuere Version von Orbiterra ist schon installiert."

echo "== $version"
check "msiexec /i /qn installs $(basename "$msi64")" installs "$loader" "$msi64"
one_orbiterra "$laid_out" "$version"

echo "== $version with other contents, over it"
check "msiexec /i /qn installs it" installs "$loader" "$work/rebuilt.msi"
one_orbiterra "$work/rebuilt.exe" "rebuilt"

echo "== $later, over it"
check "msiexec /i /qn installs it" installs "$loader" "$work/later.msi"
one_orbiterra "$work/later.exe" "$later"

echo "== $version again, over $later"
check "msiexec /i /qn refuses it" refuses "$loader" "$msi64"
check "for the later version it found: \"$refusal\"" refused_for WIX_DOWNGRADE_DETECTED "$msi64"
one_orbiterra "$work/later.exe" "$later kept"

echo "== the 32-bit $version, over the 64-bit $later"
check "msiexec /i /qn refuses it" refuses wine "$msi32"
check "for the later version it found: \"$refusal\"" refused_for NEWEROTHERARCHITECTURE "$msi32"
one_orbiterra "$work/later.exe" "$later kept"
check "nothing is in Program Files (x86)" [ ! -e "$WINEPREFIX/drive_c/Program Files (x86)/Orbiterra" ]

echo "== uninstall"
check "msiexec /x /qn removes $later" quietly "$loader" msiexec /x "$(windows_path "$work/later.msi")" /qn
check "no Orbiterra is listed" [ "$(orbiterra_entries)" = 0 ]
check "no shortcut is left" [ "$(shortcuts)" = 0 ]
check "nothing is left in Program Files" [ ! -e "$(dirname "$installed")" ]
report
