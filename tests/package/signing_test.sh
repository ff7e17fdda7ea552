#!/bin/bash
# Signing with a certificate of one's own: makes a throw-away code-signing certificate with a
# password-protected key, builds the 32-bit packages with the settings that name them, and
# checks with osslsigncode that the MSI, the program in it and the program in the zip carry
# valid signatures, made at the last commit's time so that signed packages too are the same
# bytes from every build; the packages built without the settings carry none.
#
#   signing_test.sh UNSIGNED_MSI UNSIGNED_ZIP
set -u
here=$(cd "$(dirname "$0")" && pwd)
unsigned_msi=$(realpath "$1")
unsigned_zip=$(realpath "$2")
source "$here/../../scripts/common.sh"
source "$here/../support/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== a throw-away certificate"
echo "geheim-$RANDOM$RANDOM" > "$work/password"
openssl req -x509 -newkey rsa:2048 -sha256 -days 30 -subj "/CN=Orbiterra test signing" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" \
  -passout "file:$work/password" 2>/dev/null
check "the certificate and its encrypted key are made" grep -q "ENCRYPTED PRIVATE KEY" "$work/key.pem"

quietly() { "$@" > "$work/output" 2>&1 || { cat "$work/output"; return 1; }; }
signed() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1 | grep -q "^Signature verification: ok"; }
unsigned() { osslsigncode verify -in "$1" 2>&1 | grep -qE "^(No signature found|MSI file has no signature)"; }

echo "== packages built with the settings"
export ORBITERRA_SIGNING_CERT="$work/cert.pem" ORBITERRA_SIGNING_KEY="$work/key.pem"
export ORBITERRA_SIGNING_PASSWORD_FILE="$work/password"
build="$work/build-win32"
if cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBITERRA_TESTS=OFF \
     -DCMAKE_TOOLCHAIN_FILE="$top/tools/mingw-i686.cmake" > "$work/build.log" 2>&1 \
   && cmake --build "$build" --target all msi zip >> "$work/build.log" 2>&1; then
  msi=$(ls "$build"/orbiterra-*.msi)
  zip=$(ls "$build"/orbiterra-*.zip)
  check "the MSI is signed" signed "$msi"
  msiextract -C "$work/msi" "$msi" > /dev/null
  check "the program in the MSI is signed" signed "$(find "$work/msi" -name orbiterra.exe)"
  unzip -q -d "$work/zip" "$zip"
  check "the program in the zip is signed" signed "$(find "$work/zip" -name orbiterra.exe)"
  check "the signed program is still the checked Windows program" \
    quietly "$here/../win32/check_exe.py" "$(find "$work/zip" -name orbiterra.exe)" i686
  cp "$(find "$work/zip" -name orbiterra.exe)" "$work/again.exe"
  osslsigncode remove-signature -in "$work/again.exe" -out "$work/stripped.exe" > /dev/null
  "$here/../../tools/sign.sh" "$work/stripped.exe"
  check "signing again gives the same bytes" cmp -s "$work/stripped.exe" "$work/again.exe"
else
  tail -n 30 "$work/build.log"
  check "the packages build with the settings" false
fi

echo "== packages built without them"
check "the MSI is not signed" unsigned "$unsigned_msi"
unzip -q -d "$work/plain" "$unsigned_zip"
check "the program in the zip is not signed" unsigned "$(find "$work/plain" -name orbiterra.exe)"

echo "== settings that do not go together"
check "a certificate without its key is refused" bash -c \
  "ORBITERRA_SIGNING_KEY= '$here/../../tools/sign.sh' '$work/again.exe' 2>/dev/null; [ \$? = 2 ]"

report
