#!/bin/bash
# Installs the MSI silently with Wine's msiexec in a fresh prefix, checks the installed files,
# the Start menu shortcut and the entry in "Programs and Features", starts the program the way
# the shortcut does (in its working folder) on Xvfb and shows Saturn's picture, then
# uninstalls silently and checks that nothing of it is left. Given the other architecture's
# MSI, it installs that one first: installing this one then replaces it, leaving one Orbiterra
# and one shortcut.
#
#   msi_test.sh ORBITERRA_MSI i686|x86_64 SCREENSHOT_FOLDER [OTHER_ARCHITECTURES_MSI]
set -u

source "$(dirname "$0")/../e2e/driver.sh"
on_own_display 1400x900 "$0" "$@"

here=$(cd "$(dirname "$0")" && pwd)
package=$(realpath "$1")
arch=$2
shots=$(mkdir -p "$3" && realpath "$3")
earlier=${4:+$(realpath "$4")}
work=$(mktemp -d)
source "$here/../support/checks.sh"
source "$here/msi_helpers.sh"
trap 'kill ${wm:-} ${app:-} 2>/dev/null; wineserver -k 2>/dev/null; rm -rf "$work"' EXIT

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
loader=$("$here/../win32/wine.sh" --loader "$arch")
other_loader=$("$here/../win32/wine.sh" --loader x86_64)
upgrade_code="{D9457981-43E2-4672-9202-B1AF8F8BE68E}"
if [ "$arch" = x86_64 ]; then
  other_loader=$("$here/../win32/wine.sh" --loader i686)
  upgrade_code="{31192C24-7DEB-49CD-B0FA-6B0F79CDCF86}"
fi
"$loader" wineboot -i >/dev/null 2>&1

product_code=$(msiinfo export "$package" Property | awk '$1 == "ProductCode" { print $2 }' | tr -d '\r')
# A 32-bit program goes to "Program Files (x86)" on 64-bit Windows, which a Wine prefix is
# when 64-bit Wine is installed.
program_files='Program Files'
[ "$arch" = i686 ] && [ -d "$WINEPREFIX/drive_c/Program Files (x86)" ] && program_files='Program Files (x86)'
folder="$WINEPREFIX/drive_c/$program_files/Orbiterra"
windows_folder="C:\\$program_files\\Orbiterra"
# Windows puts a per-machine package's shortcut in the common Start menu; Wine 8 puts it in
# the installing user's.
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Orbiterra.lnk"
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code"
# Whether the shortcut holds the path $1 (a folder may end with a backslash). Paths are kept
# as 8-bit or UTF-16 text, each after its length, which `strings` may take for a character.
shortcut_has() {
  { strings -a "$shortcut"; strings -el "$shortcut"; } | path=$1 awk '
    BEGIN { path = ENVIRON["path"] }
    { sub(/\\$/, "") }
    $0 == path || substr($0, 2) == path { found = 1 }
    END { exit !found }'
}

echo "== the package"
check "the package's upgrade code is the fixed one" grep -qF "$upgrade_code" <(msiinfo export "$package" Upgrade)
check "it needs no more than Windows Installer 2.0" grep -qx "Version: 200 (c8)" <(msiinfo suminfo "$package")
# The package code comes from the contents: the same files give the same code, other files
# another one, which Windows Installer then takes for another package.
msi_arch=x86
[ "$arch" = x86_64 ] && msi_arch=x64
package_code_of() { msiinfo suminfo "$1" | sed -n 's/^Revision number (UUID): //p'; }
remade_code() { # CHANGE...: the package's code when made again from its laid-out files, CHANGE run there first
  local output
  output=$(mktemp -u "$work/again.XXXXXX.msi")
  remade_package "$package" "$msi_arch" "$output" "$@"
  package_code_of "$output"
}
original_code=$(package_code_of "$package")
check "the same contents give the same package code" [ "$(remade_code true)" = "$original_code" ]
check "other contents give another package code" \
  [ "$(remade_code sh -c 'echo geändert >> files/LIESMICH.txt')" != "$original_code" ]

if [ -n "$earlier" ]; then
  echo "== the other architecture's package first"
  check "msiexec /i /qn installs $(basename "$earlier")" \
    quietly "$other_loader" msiexec /i "$(winepath -w "$earlier" 2>/dev/null)" /qn
  check "Programs and Features lists it" [ "$(orbiterra_entries)" = 1 ]
fi

echo "== silent install"
[ -f "$package" ] || { echo "FAILED: no package $package"; exit 1; }
check "msiexec /i /qn installs it" quietly "$loader" msiexec /i "$(winepath -w "$package" 2>/dev/null)" /qn
check "Programs and Features lists one Orbiterra" [ "$(orbiterra_entries)" = 1 ]
if [ -n "$earlier" ]; then
  other_files=$(find "$WINEPREFIX/drive_c/Program Files"*/Orbiterra -maxdepth 0 2>/dev/null | grep -vxF "$folder")
  check "the other architecture's program is gone${other_files:+: $other_files}" [ -z "$other_files" ]
fi
for file in orbiterra.exe mars.png saturn.png jupiter.png uranus.png venus.png LIESMICH.txt LICENSE.txt; do
  check "$program_files\\Orbiterra holds $file" [ -f "$folder/$file" ]
done
# The user's Start menu is looked for only now: its folders may not exist before an install.
user_shortcut=$(echo "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs)/Orbiterra.lnk
[ -f "$shortcut" ] || shortcut=$user_shortcut
check "the Start menu has the shortcut Orbiterra" [ -f "$shortcut" ]
check "and no other" [ "$(shortcuts)" = 1 ]
check "the shortcut starts orbiterra.exe" shortcut_has "$windows_folder\\orbiterra.exe"
check "the shortcut's working folder is the program's" shortcut_has "$windows_folder"
check "Programs and Features lists Orbiterra" [ "$(registry_value DisplayName "$uninstall_key" /v DisplayName)" = Orbiterra ]
# Programs and Features takes the icon that Windows Installer keeps for the product.
product_icon() {
  local icon
  icon=$(registry_value ProductIcon 'HKCR\Installer\Products' /s | grep -F "$product_code")
  [ -n "$icon" ] && cmp -s "$(winepath -u "$icon" 2>/dev/null)" "$here/../../resources/orbiterra.ico"
}
# (Asked again until the deadline: under load a query of Wine's registry or path names may fail.)
check "Programs and Features shows the globe icon" wait_until 10 product_icon

echo "== start from the shortcut's working folder"
start_window_manager
printf '#!/bin/sh\nexec %s "%s\\orbiterra.exe"\n' "$loader" "$windows_folder" > "$work/orbiterra"
chmod +x "$work/orbiterra"
binary="$work/orbiterra"
if start_program "$folder"; then
  choose 1 1
  check "Saturn > Bild shows the installed picture" \
    screenshot_when msi-$arch-saturn-bild picture_shown "$folder/saturn.png"
  wmctrl -i -c "$window"
  wait_for_exit 20
  check "the program ends with exit code 0" [ "$exit_code" = 0 ]
else
  check "the installed program opens its window" false
fi

echo "== silent uninstall"
check "msiexec /x /qn removes it" quietly "$loader" msiexec /x "$(winepath -w "$package" 2>/dev/null)" /qn
left=$(find "$folder" 2>/dev/null)
check "nothing is left in Program Files${left:+: $left}" [ -z "$left" ]
check "the shortcut is gone" [ ! -e "$shortcut" ]
check "Programs and Features no longer lists it" key_is_gone "$uninstall_key"
check "no registry key of its own is left" key_is_gone 'HKLM\Software\Orbiterra'

report
