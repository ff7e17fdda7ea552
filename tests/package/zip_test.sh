#!/bin/bash
# Checks the Windows zip: one folder holding orbiterra.exe (the program for the zip's
# architecture), the five pictures beside it and the German read-me with Windows line breaks.
#
#   zip_test.sh ORBITERRA_ZIP i686|x86_64
set -u
here=$(cd "$(dirname "$0")" && pwd)
archive=$(realpath "$1")
arch=$2
source "$here/../support/checks.sh"
source "$here/zip_contents.sh"
unpack_zip "$archive"

check "the zip holds exactly the program, the pictures, the read-me and the licence" zip_holds_exactly \
  LICENSE.txt LIESMICH.txt jupiter.png mars.png orbiterra.exe saturn.png uranus.png venus.png
check "its entries are in the order of their names" in_name_order "$archive"
check "the read-me says how to start" grep -q "Orbiterra starten: Doppelklick auf orbiterra.exe; die Bilder liegen daneben" "$work/$folder/LIESMICH.txt"
check "the read-me has Windows line breaks" grep -q $'\r$' "$work/$folder/LIESMICH.txt"
stripped() { "$arch-w64-mingw32-nm" "$1" 2>&1 | grep -q "no symbols"; }
check "the program in the zip is stripped" stripped "$work/$folder/orbiterra.exe"
check "the program in the zip is the checked Windows program" "$here/../win32/check_exe.py" "$work/$folder/orbiterra.exe" "$arch"

report
