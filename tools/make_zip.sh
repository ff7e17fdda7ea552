#!/bin/bash
# Zips FOLDER/NAME into ZIP: its files, each dated by the last commit (SOURCE_DATE_EPOCH, or now
# where it is not set) and in the order of their names, with nothing of the machine or the file
# system that made them, so that two builds of one commit give the same bytes.
#
#   tools/make_zip.sh FOLDER NAME ZIP
set -euo pipefail
folder=$1 name=$2 zip=$(realpath -m "$3")
cd "$folder"
find "$name" -exec touch -h -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" {} +
rm -f "$zip"
find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -q -X -9 "$zip" -@
