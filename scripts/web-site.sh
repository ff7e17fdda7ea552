#!/bin/bash
# Installs what is missing and builds the web version into build-web-site/: the folder
# orbiterra-VERSION-web/ (orbiterra.html, orbiterra.js, orbiterra.wasm, the five pictures and
# the licence), ready to be served as it is, and a zip of it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/web.sh"

install_missing "${build_packages[@]}" "${web_packages[@]}"
build_web "$top/build-web-site" -DORBITERRA_TESTS=OFF
ls -d "$top"/build-web-site/orbiterra-*-web "$top"/build-web-site/orbiterra-*-web.zip
