#!/bin/bash
# Checks the web version's zip: one folder holding the page, the program, the app's manifest,
# icons and service worker, the five pictures, the read-me and the licence; then the end-to-end test runs on the unpacked folder, as it
# would be served.
#
#   web_zip_test.sh WEB_ZIP SCREENSHOT_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
archive=$(realpath "$1")
shots=$(realpath -m "$2")
source "$here/../support/checks.sh"
source "$here/zip_contents.sh"
unpack_zip "$archive"

check "the zip holds exactly the page with its script and style sheets, the program, the app's manifest, icons and service worker, the pictures, the read-me and the licence" zip_holds_exactly \
  LICENSE.txt LIESMICH.txt jupiter.png mars.png orbiterra-16.png orbiterra-32.png orbiterra-192.png orbiterra-512.png \
  orbiterra-noscript.css orbiterra-start.js orbiterra-sw.js orbiterra.css orbiterra.html \
  orbiterra.js orbiterra.wasm orbiterra.webmanifest saturn.png uranus.png venus.png
check "its entries are in the order of their names" in_name_order "$archive"
check "the read-me says how to serve it" grep -q "python3 -m http.server" "$work/$folder/LIESMICH.txt"
check "the unpacked folder works in the browser" node "$here/../web/e2e.mjs" "$work/$folder" "$shots"

report
