#!/bin/bash
# Signs a Windows program or MSI in place with Authenticode (osslsigncode), when the settings
# name a certificate and its key; without them it leaves the file as it is.
#
#   sign.sh FILE
#
# Settings (environment variables; nothing secret is kept in the repository):
#   ORBITERRA_SIGNING_CERT           the certificate, PEM or DER, with its chain if any
#   ORBITERRA_SIGNING_KEY            its private key, PEM or DER
#   ORBITERRA_SIGNING_PASSWORD_FILE  a file holding the key's password, if the key has one
#   ORBITERRA_SIGNING_TIMESTAMP_URL  an RFC 3161 time-stamp server, if one should vouch for the time
# The signing time is that of the last commit (SOURCE_DATE_EPOCH), so that a signed package of
# one commit is the same bytes from every build.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/errors.sh"
file=$1
if [ -z "${ORBITERRA_SIGNING_CERT:-}" ] && [ -z "${ORBITERRA_SIGNING_KEY:-}" ]; then
  exit 0
fi
if [ -z "${ORBITERRA_SIGNING_CERT:-}" ] || [ -z "${ORBITERRA_SIGNING_KEY:-}" ]; then
  echo "sign.sh: ORBITERRA_SIGNING_CERT and ORBITERRA_SIGNING_KEY go together" >&2
  exit 2
fi
options=(-certs "$ORBITERRA_SIGNING_CERT" -key "$ORBITERRA_SIGNING_KEY" -h sha256 -n Orbiterra)
[ -n "${ORBITERRA_SIGNING_PASSWORD_FILE:-}" ] && options+=(-readpass "$ORBITERRA_SIGNING_PASSWORD_FILE")
[ -n "${ORBITERRA_SIGNING_TIMESTAMP_URL:-}" ] && options+=(-ts "$ORBITERRA_SIGNING_TIMESTAMP_URL")
[ -n "${SOURCE_DATE_EPOCH:-}" ] && options+=(-time "$SOURCE_DATE_EPOCH")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
osslsigncode sign "${options[@]}" -in "$file" -out "$scratch/signed" > /dev/null
chmod --reference="$file" "$scratch/signed"
mv "$scratch/signed" "$file"
