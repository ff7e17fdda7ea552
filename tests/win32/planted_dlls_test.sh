#!/bin/bash
# A DLL left beside orbiterra.exe or in the folder it is started in must never run inside it:
# the zip may be unpacked in a download folder or on a share where others can write. Plants
# DLLs that leave a mark when loaded (planted/planted_dll.cpp), named after what the program or
# Windows' own DLLs load by name, beside the program and in its current folder; runs the
# program under Wine with those names looked for there first, as Windows does for a DLL that is
# not one of its KnownDLLs (WINEDLLOVERRIDES=NAME=n,b); shows a picture, ends it and checks that
# no DLL was loaded. Wine's own DLLs load some names before any program's code runs, where
# Windows' do not: version.dll, which Wine's user32 imports, is not planted, and a name that
# PLAIN_EXE, a program with no code of its own, loads too is said and left out of the check
# (Wine 8's user32 loads uxtheme.dll by name as it starts).
#
#   planted_dlls_test.sh ORBITERRA_EXE PLAIN_EXE DEMO_PICTURE_FOLDER SCREENSHOT_FOLDER PLANTED_DLL...
set -u

source "$(dirname "$0")/../e2e/driver.sh"
on_own_display 1400x900 "$0" "$@"

exe=$(realpath "$1")
plain=$(realpath "$2")
demo=$(realpath "$3")
shots=$(mkdir -p "$4" && realpath "$4")
shift 4
planted=("$@")
work=$(mktemp -d)
source "$(dirname "$0")/../support/checks.sh"
trap 'kill ${wm:-} ${app:-} 2>/dev/null; wineserver -k 2>/dev/null; rm -rf "$work"' EXIT

names=$(for dll in "${planted[@]}"; do basename "$dll" .dll; done | paste -sd,)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
loader=$("$(dirname "$0")/wine.sh" --loader "$exe")
"$loader" wineboot -i >/dev/null 2>&1

app_folder="$work/program"
current="$work/current"
mkdir -p "$app_folder" "$current"
cp "$exe" "$app_folder/orbiterra.exe"
cp "$demo"/*.png "$current"
marks() { find "$app_folder" "$current" -name '*.loaded' -printf '%P\n' | sort | paste -sd' '; }

echo "== a planted DLL leaves its mark when loaded"
cp "${planted[0]}" "$work/probe.dll"
WINEDLLOVERRIDES="$(basename "${planted[0]}" .dll)=n,b" "$loader" rundll32 "$(winepath -w "$work/probe.dll" 2>/dev/null),Nothing" >/dev/null 2>&1
check "rundll32 loading $(basename "${planted[0]}") leaves probe.dll.loaded" [ -e "$work/probe.dll.loaded" ]

for dll in "${planted[@]}"; do cp "$dll" "$app_folder/"; cp "$dll" "$current/"; done
export WINEDLLOVERRIDES="mscoree,mshtml=;$names=n,b"
echo "== what Wine loads for any program"
cp "$plain" "$app_folder/plain.exe"
(cd "$current" && "$loader" "$app_folder/plain.exe")
plain_status=$?
check "the plain program ends with exit code 0 ($plain_status)" [ "$plain_status" = 0 ]
wines_own=$(marks)
[ -z "$wines_own" ] || echo "(left out of the check, loaded by Wine for a program with no code of its own: $wines_own)"
find "$app_folder" "$current" -name '*.loaded' -delete
echo "== planted beside the program and in its current folder: $names"
start_window_manager
printf '#!/bin/sh\nexec %s "%s"\n' "$loader" "$app_folder/orbiterra.exe" > "$work/orbiterra"
chmod +x "$work/orbiterra"
binary="$work/orbiterra"
if start_program "$current"; then
  check "the window is painted" screenshot_when planted-dlls-start memo_is_empty
  choose 1 1
  check "Saturn > Bild shows the picture" screenshot_when planted-dlls-saturn picture_shown "$current/saturn.png"
  wmctrl -i -c "$window"
  wait_for_exit 20
  check "the program ends with exit code 0 ($exit_code)" [ "$exit_code" = 0 ]
else
  check "the program opens its window" false
fi
loaded=$(comm -23 <(marks | tr ' ' '\n') <(echo "$wines_own" | tr ' ' '\n') | paste -sd' ')
check "no planted DLL was loaded${loaded:+: $loaded}" [ -z "$loaded" ]
report
