# Shared by the zip tests.
#   unpack_zip ARCHIVE       unpacks the zip into a new folder $work, removed at exit, and sets
#                            $folder to the zip's one top folder, named like the zip
#   zip_holds_exactly FILE…  whether that folder holds exactly these files and nothing else
#   in_name_order ARCHIVE    whether the zip lists its entries in the order of their names, not
#                            in the order a file system happened to give them
unpack_zip() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  folder=$(basename "$1" .zip)
  (cd "$work" && cmake -E tar xf "$1")
}

zip_holds_exactly() {
  local listing expected
  listing=$(cd "$work" && find . -type f | sort)
  expected=$(printf "./$folder/%s\n" "$@" | sort)
  [ "$listing" = "$expected" ]
}

in_name_order() {
  unzip -Z1 "$1" | LC_ALL=C sort -c
}
