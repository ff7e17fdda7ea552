#!/bin/bash
# Installs the Debian package with apt, checks its files with the desktop and AppStream
# validators, starts the installed program the way its menu entry does (its Exec line in its
# Path) on Xvfb, shows Saturn's picture, then removes the package and checks that nothing of it
# is left. It changes the machine's installed packages, with sudo when not run as root.
#
#   deb_test.sh ORBITERRA_DEB SCREENSHOT_FOLDER
set -u

source "$(dirname "$0")/../e2e/driver.sh"
on_own_display 1400x900 "$0" "$@"

here=$(cd "$(dirname "$0")" && pwd)
package=$(realpath "$1")
shots=$(mkdir -p "$2" && realpath "$2")
work=$(mktemp -d)
source "$here/../support/checks.sh"
trap 'kill ${wm:-} ${app:-} 2>/dev/null; rm -rf "$work"' EXIT

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# Runs a command with its output kept aside, shown only when it fails.
quietly() { "$@" > "$work/output" 2>&1 || { cat "$work/output"; return 1; }; }
installed_file() { dpkg -L orbiterra 2>/dev/null | grep -x "$1" >/dev/null && [ -f "$1" ]; }
desktop_value() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }

echo "== install"
check "apt installs the package" quietly "${sudo[@]}" apt-get install -y "$package"
desktop=/usr/share/applications/org.orbiterra.Orbiterra.desktop
metainfo=/usr/share/metainfo/org.orbiterra.Orbiterra.metainfo.xml
for file in /usr/bin/orbiterra "$desktop" "$metainfo" /usr/share/icons/hicolor/48x48/apps/orbiterra.png \
            /usr/share/icons/hicolor/256x256/apps/orbiterra.png /usr/share/orbiterra/pictures/saturn.png; do
  check "the package installs $file" installed_file "$file"
done
check "the desktop entry is valid" desktop-file-validate "$desktop"
check "the AppStream metadata is valid" quietly appstreamcli validate --no-net "$metainfo"

echo "== start from the menu entry"
start_window_manager
exec_line=$(desktop_value Exec)
binary=$(command -v "$exec_line")
check "the menu entry's program is installed ($exec_line)" [ -n "$binary" ]
check "the menu entry's working directory holds the pictures" [ -f "$(desktop_value Path)/saturn.png" ]
start_program "$(desktop_value Path)"
choose 1 1
screenshot installed-saturn-bild
check "Saturn > Bild shows the installed picture" picture_shown /usr/share/orbiterra/pictures/saturn.png installed-saturn-bild
kill "$app"
wait "$app" 2>/dev/null
app=

echo "== remove"
dpkg -L orbiterra > "$work/files"
check "apt removes the package" quietly "${sudo[@]}" apt-get purge -y orbiterra
left=$(while read -r path; do [ -f "$path" ] && echo "$path"; done < "$work/files")
check "no file of the package is left${left:+: $left}" [ -z "$left" ]
check "the package is no longer installed" bash -c '! dpkg -s orbiterra >/dev/null 2>&1'

report
