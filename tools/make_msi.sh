#!/bin/bash
# Makes the MSI with wixl from the files laid out in FOLDER/files and FOLDER/orbiterra.wxs,
# byte for byte the same for the same commit: the files and the package's own dates take the
# time of SOURCE_DATE_EPOCH (the clock wixl reads is set to it), and the package code, which
# wixl draws at random, is set afterwards.
#
#   make_msi.sh FOLDER x86|x64 OUTPUT_MSI PACKAGE_CODE SUBJECT
set -euo pipefail
folder=$1
arch=$2
output=$3
package_code=$4
subject=$5

stamp=${SOURCE_DATE_EPOCH:-$(date +%s)}
clock=$(date -u -d "@$stamp" '+%Y-%m-%d %H:%M:%S')
cd "$folder"
find files -exec touch -h -d "@$stamp" {} +
rm -f "$output"
TZ=UTC faketime -f "$clock" wixl --arch "$arch" -o "$output" orbiterra.wxs
# The summary's platform: Windows Installer names 32-bit x86 "Intel".
platform=$arch
[ "$arch" = x86 ] && platform=Intel
TZ=UTC faketime -f "$clock" msibuild "$output" -s "$subject" "The Orbiterra developers" "$platform;1031" "{$package_code}"
