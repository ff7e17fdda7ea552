#!/bin/bash
# Makes the MSI with wixl from the files laid out in FOLDER/files and FOLDER/orbiterra.wxs,
# byte for byte the same for the same commit: the files and the package's own dates take the
# time of SOURCE_DATE_EPOCH (the clock wixl reads is set to it), and the product and package
# codes, which wixl would draw at random, come from the package's contents, so that Windows
# Installer takes a package with other contents for another product even under the same
# version, and replaces the one installed with it. The MSI is signed when the settings name a
# certificate (tools/sign.sh), as the program in files/ was when it was installed there.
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
# The codes: 128 bits of a hash of the architecture, the files' names and contents and the
# package's description, written as GUIDs; the product code's hash is the package code's, hashed
# once more.
contents=$( (echo "$arch"; cd files && find . -type f | LC_ALL=C sort | xargs sha256sum; sha256sum ../orbiterra.wxs) \
  | sha256sum | cut -c1-64)
as_guid() { local hex; hex=$(echo "$1" | cut -c1-32 | tr a-f A-F); echo "${hex:0:8}-${hex:8:4}-${hex:12:4}-${hex:16:4}-${hex:20:12}"; }
package_code=$(as_guid "$contents")
product_code=$(as_guid "$(echo "product $contents" | sha256sum)")
rm -f "$output"
TZ=UTC faketime -f "$clock" wixl --arch "$arch" -D ProductCode="$product_code" -o "$output" orbiterra.wxs
# wixl leaves out IncludeMaximum, and its MajorUpgrade removes only earlier versions: every row
# of the Upgrade table that removes what it finds up to a version is made to take that version
# too (msidbUpgradeAttributesVersionMaxInclusive, 512), so that a package of the same version
# with other contents replaces the installed one, of this architecture or the other.
msiinfo export "$output" Upgrade > Upgrade.idt
awk -F '\t' 'BEGIN { OFS = "\t" }
  NR > 3 && $3 != "" && int($5 / 2) % 2 == 0 && int($5 / 512) % 2 == 0 { $5 += 512 }
  { print }' Upgrade.idt > Upgrade-inclusive.idt
mv Upgrade-inclusive.idt Upgrade.idt
TZ=UTC faketime -f "$clock" msibuild "$output" -i Upgrade.idt
rm Upgrade.idt
# The summary's platform: Windows Installer names 32-bit x86 "Intel".
platform=$arch
[ "$arch" = x86 ] && platform=Intel
TZ=UTC faketime -f "$clock" msibuild "$output" -s "$subject" "$author" "$platform;1031" "{$package_code}"
"$tools/sign.sh" "$output"
