#!/bin/bash
# Installs what is missing and builds the web version into build-web-site/: the folder
# orbiterra-VERSION-web/ (orbiterra.html, orbiterra.js, orbiterra.wasm, the five pictures, a
# read-me on serving it and the licence), ready to be served as it is, and
# orbiterra-VERSION-web.zip of it. Every file in the zip carries the last commit's time and
# nothing of the machine that built it, so that two builds of one commit give the same zip.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$top/scripts/setup.sh" web-site
cd "$top"
cmake --workflow --preset web-site
cd "$top/build-web-site"
site=$(basename "$(ls -d orbiterra-*-web)")
"$top/tools/make_zip.sh" . "$site" "$site.zip"
ls -d "$top/build-web-site/$site" "$top/build-web-site/$site.zip"
