# What the MSI tests share, sourced once $loader (Wine's loader for reg and msiexec), $work and
# $WINEPREFIX are set.

# quietly COMMAND...: runs it, showing its output only when it fails.
quietly() { "$@" > "$work/output" 2>&1 || { cat "$work/output"; return 1; }; }

# registry_value NAME REG_QUERY_ARGUMENTS...: the data of every value NAME that the query lists.
registry_value() {
  local name=$1
  shift
  "$loader" reg query "$@" 2>/dev/null | tr -d '\r' | awk -v name="$name" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
key_is_gone() { ! "$loader" reg query "$1" >/dev/null 2>&1; }

# How many entries named Orbiterra "Programs and Features" lists, 64-bit and 32-bit programs alike.
orbiterra_entries() {
  local view
  for view in /reg:64 /reg:32; do
    registry_value DisplayName 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s "$view"
  done | grep -cx Orbiterra
}

# How many Orbiterra shortcuts the Start menus hold: Windows puts a per-machine package's in the
# common one, Wine 8 in the installing user's.
shortcuts() { find "$WINEPREFIX/drive_c/ProgramData" "$WINEPREFIX/drive_c/users" -name Orbiterra.lnk 2>/dev/null | wc -l; }

# remade_package MSI x86|x64 OUTPUT CHANGE...: the package made again from the files its build
# laid out beside it (MSI's folder/msi), with CHANGE run in a copy of them first, as a build
# with other contents would make it.
remade_package() {
  local package=$1 msi_arch=$2 output=$3 folder
  shift 3
  folder=$(mktemp -d "$work/remade.XXXXXX")
  cp -a "$(dirname "$package")/msi/." "$folder"
  (cd "$folder" && "$@")
  "$(dirname "${BASH_SOURCE[0]}")/../../tools/make_msi.sh" "$folder" "$msi_arch" "$output" Orbiterra Orbiterra > /dev/null
}
