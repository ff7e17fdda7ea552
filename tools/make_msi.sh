#!/bin/bash
# Makes the MSI with wixl from the files laid out in FOLDER/files and FOLDER/orbiterra.wxs,
# byte for byte the same for the same commit: the files and the package's own dates take the
# time of SOURCE_DATE_EPOCH (the clock wixl reads is set to it), and the package code, which
# wixl draws at random, is set afterwards from the package's contents, so that Windows
# Installer takes a package with other contents for another package even under the same
# version. The MSI is signed when the settings name a certificate (tools/sign.sh), as the
# program in files/ was when it was installed there.
#
#   make_msi.sh FOLDER x86|x64 OUTPUT_MSI SUBJECT AUTHOR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/errors.sh"
folder=$1
arch=$2
output=$3
subject=$4
author=$5
tools=$(cd "$(dirname "$0")" && pwd)

stamp=${SOURCE_DATE_EPOCH:-$(date +%s)}
clock=$(date -u -d "@$stamp" '+%Y-%m-%d %H:%M:%S')
cd "$folder"
find files -exec touch -h -d "@$stamp" {} +
# The package code: the first 128 bits of a hash of the architecture, the files' names and
# contents and the package's description, written as a GUID.
contents=$( (echo "$arch"; cd files && find . -type f | LC_ALL=C sort | xargs sha256sum; sha256sum ../orbiterra.wxs) \
  | sha256sum | cut -c1-32 | tr a-f A-F)
package_code="${contents:0:8}-${contents:8:4}-${contents:12:4}-${contents:16:4}-${contents:20:12}"
rm -f "$output"
TZ=UTC faketime -f "$clock" wixl --arch "$arch" -o "$output" orbiterra.wxs
# The summary's platform: Windows Installer names 32-bit x86 "Intel".
platform=$arch
[ "$arch" = x86 ] && platform=Intel
TZ=UTC faketime -f "$clock" msibuild "$output" -s "$subject" "$author" "$platform;1031" "{$package_code}"
"$tools/sign.sh" "$output"
