#!/bin/bash
# Debian's own check of the package: lintian reports nothing at all, no error, no warning and
# no note, and the manual pages read without warnings in both languages.
#
#   lintian_test.sh ORBITERRA_DEB
set -u
package=$(realpath "$1")
source "$(dirname "$0")/../support/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# lintian warns when run as root; the check runs as nobody where it can.
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(runuser -u nobody --)
cp "$package" "$work/" && chmod -R a+rX "$work"
# From a folder that user may enter: the clone may lie in one only its owner may enter.
(cd "$work" && "${as_user[@]}" lintian --tag-display-limit 0 --info --display-level ">=pedantic" "$work/$(basename "$package")") > "$work/lintian.out" 2>&1
lintian_exit=$?
check "lintian finds nothing" [ "$lintian_exit" = 0 -a ! -s "$work/lintian.out" ]
[ -s "$work/lintian.out" ] && cat "$work/lintian.out"

dpkg-deb -x "$package" "$work/root"
for page in usr/share/man/man1/orbiterra.1.gz usr/share/man/de/man1/orbiterra.1.gz; do
  check "$page reads without warnings" bash -c "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '$work/root/$page' 2>&1 >/dev/null | grep -c . | grep -qx 0"
done

report
