# Fresh Debian roots, made with mmdebstrap from the Debian archive this machine's apt uses, for
# the Debian packages' builds and the tests that need a machine with nothing on it. Sourced by
# scripts/debian-package.sh and the package and fresh stages; they run as root.
#
#   as_root SCRIPT ARGUMENT...         runs the script again through sudo unless it runs as root,
#                                      with the machine's proxy settings, SOURCE_DATE_EPOCH and
#                                      the run's tarballs' folder
#   clone_checkout CHECKOUT FOLDER     clones the checkout's last commit as root
#   give_to_user PATH...               gives what root made to the user who ran it through sudo
#   machine_release                    the release this machine runs: bookworm or trixie
#   release_number RELEASE             12 for bookworm, 13 for trixie
#   root_tarball RELEASE [ARCH]        the path of the run's root tarball of bookworm or trixie for
#                                      that architecture (the machine's by default): a minimal
#                                      root (variant minbase) whose apt sources, in deb822 form,
#                                      name this machine's archives for that release. It is made
#                                      once in the folder $ORBITERRA_ROOTS names, by the first
#                                      script that asks for it, while any other waits; without
#                                      $ORBITERRA_ROOTS, in the caller's $work, for that script.
#   make_root FOLDER RELEASE deb822|one-line [ARCH]
#                                      that tarball unpacked, with its sources in that form only
#   in_root FOLDER COMMAND             runs the shell command as root inside the root as on a
#                                      machine of its own: the root is the root of a mount
#                                      namespace (pivot_root, not chroot, so that what runs there
#                                      can make roots and user namespaces of its own: mmdebstrap,
#                                      sbuild), with /dev, /proc, /sys, and a /tmp and /dev/shm
#                                      of its own (its process ids are its own too), in
#                                      process and IPC namespaces of its own: whatever it leaves
#                                      running ends with it
#   end_root FOLDER                    ends what still runs inside it and removes it
#   release_sources RELEASE            "URI SUITE" of each archive of that release
#   roots_folder                       a new folder on disk for roots and what they need

# Debian 13 keeps /tmp in memory (a tmpfs of at most half the RAM), and a root with the test
# command's set-up in it takes gigabytes: roots are made on disk, in /var/tmp.
roots_folder() { mktemp -d -p /var/tmp orbiterra-roots.XXXXXX; }

# The release this machine runs, whose archives apt names.
machine_release() { . /etc/os-release && echo "$VERSION_CODENAME"; }

# "URI SUITE" of every Debian archive that apt takes this machine's release from (the main
# archive, its updates and the security archive), named for RELEASE instead.
release_sources() { # RELEASE
  local own
  own=$(machine_release)
  apt-get indextargets --no-release-info --format '$(TARGET_OF) $(REPO_URI) $(RELEASE)' |
    awk -v own="$own" -v release="$1" '$1 == "deb" && ($3 == own || $3 == own "-updates" || $3 == own "-security") {
      sub("^" own, release, $3); print $2, $3 }' | sort -u
}

# The sources in deb822 form, as Debian's own images and installer write them, or as one-line
# entries.
write_sources() { # RELEASE deb822|one-line
  if [ "$2" = deb822 ]; then
    release_sources "$1" | awk '
      { suites[$1] = suites[$1] (suites[$1] ? " " : "") $2; if (!($1 in seen)) { order[++n] = $1; seen[$1] = 1 } }
      END { for (i = 1; i <= n; i++) printf "%sTypes: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n", (i > 1 ? "\n" : ""), order[i], suites[order[i]] }'
  else
    release_sources "$1" | awk '{ print "deb", $1, $2, "main" }'
  fi
}

release_number() { case $1 in bookworm) echo 12 ;; trixie) echo 13 ;; *) echo "$1" ;; esac; }

# The run's tarballs: the test command makes a folder for them and removes it at its end, so
# that each release and architecture is made once in a run and nothing is kept from one run to
# the next.
root_tarball() { # RELEASE [ARCH]
  local release=$1 arch=${2:-$(dpkg --print-architecture)} folder=${ORBITERRA_ROOTS:-${work:?}} tarball
  tarball="$folder/$release-$arch.tar.gz"
  (
    flock 9
    [ -s "$tarball" ] || make_tarball "$tarball" "$release" "$arch"
  ) 9>"$tarball.lock" || return 1
  echo "$tarball"
}

make_tarball() { # TARBALL RELEASE ARCH
  local tarball=$1 release=$2 arch=$3 sources folder
  folder=$(mktemp -d -p "$(dirname "$tarball")")
  sources="$folder/debian.sources"
  write_sources "$release" deb822 > "$sources"
  [ -s "$sources" ] || { echo "apt names no Debian archive to build a $release root from" >&2; rm -rf "$folder"; return 1; }
  # The certificate authorities, as a new machine has them. Under an emulator their set-up takes
  # minutes, so a root of another architecture gets them only where apt needs them: for https
  # sources, or for the machine's own authorities (a proxy's), which it trusts beyond Debian's.
  local certificates=(--include=ca-certificates) own=()
  if [ "$arch" != "$(dpkg --print-architecture)" ] && ! grep -q 'https://' "$sources" &&
    ! compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    certificates=()
  fi
  if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    own=(--customize-hook='cp /usr/local/share/ca-certificates/*.crt "$1/usr/local/share/ca-certificates/" &&
      chroot "$1" update-ca-certificates >/dev/null 2>&1')
  fi
  echo "(making the run's Debian $(release_number "$release") $arch root tarball)" >&2
  mmdebstrap --quiet --variant=minbase --mode=root --architectures="$arch" "${certificates[@]}" \
    --customize-hook='rm -f "$1/etc/apt/sources.list" "$1"/etc/apt/sources.list.d/*' \
    --customize-hook="install -m 644 '$sources' \"\$1/etc/apt/sources.list.d/debian.sources\"" \
    "${own[@]}" "$release" "$folder/root.tar.gz" "$sources" >&2 ||
    { echo "mmdebstrap could not make the $release $arch root" >&2; rm -rf "$folder"; return 1; }
  mv "$folder/root.tar.gz" "$tarball"
  rm -rf "$folder"
}

make_root() { # FOLDER RELEASE deb822|one-line [ARCH]
  local root=$1 release=$2 form=$3 tarball
  tarball=$(root_tarball "$release" "${4:-}") || return 1
  mkdir -p "$root" && tar -C "$root" -xzf "$tarball" || { echo "cannot unpack $tarball" >&2; return 1; }
  if [ "$form" = one-line ]; then
    rm -f "$root"/etc/apt/sources.list.d/*
    write_sources "$release" one-line > "$root/etc/apt/sources.list"
    chmod 644 "$root/etc/apt/sources.list"
  fi
  # The machine's name servers, which its administrator sets, as they are now; and its own name,
  # which an installed machine finds in /etc/hosts (sbuild asks for it).
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  echo "127.0.1.1 $(hostname)" >> "$root/etc/hosts"
  echo "(a minimal Debian $(release_number "$release") root with $form sources: $(chroot "$root" dpkg-query -W | wc -l) packages)"
}

# The machine's proxy and its certificate settings, passed on to what runs in a root.
machine_settings=(http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY NODE_EXTRA_CA_CERTS)
machine_environment() {
  local name
  for name in "${machine_settings[@]}"; do
    [ -n "${!name:-}" ] && printf '%s=%s\0' "$name" "${!name}"
  done
}

as_root() { # SCRIPT ARGUMENT...
  [ "$(id -u)" -eq 0 ] && return 0
  local keep
  keep=$(IFS=,; echo "${machine_settings[*]},SOURCE_DATE_EPOCH,ORBITERRA_ROOTS")
  exec sudo --preserve-env="$keep" "$@"
}

# Root reads a checkout that may be an ordinary user's: git is told that it is safe.
clone_checkout() { # CHECKOUT FOLDER
  git -c safe.directory="$1" -c safe.directory="$1/.git" clone --quiet --no-hardlinks "$1" "$2"
}

# What root made in an ordinary user's checkout stays theirs to read, rebuild and remove.
give_to_user() { # PATH...
  [ -z "${SUDO_UID:-}" ] || chown -R "$SUDO_UID:$SUDO_GID" "$@"
}

in_root() { # FOLDER COMMAND
  local machine=()
  mapfile -d '' machine < <(machine_environment)
  unshare --mount --propagation private --pid --fork --kill-child --ipc -- /bin/bash -c '
    root=$1 command=$2
    shift 2
    mount --bind "$root" "$root" && mount --rbind /dev "$root/dev" && mount -t tmpfs tmpfs "$root/dev/shm" &&
      mount -t proc proc "$root/proc" && mount -t sysfs sysfs "$root/sys" && mount -t tmpfs tmpfs "$root/tmp" &&
      cd "$root" && pivot_root . mnt && umount --lazy /mnt && cd / ||
      { echo "cannot mount the root'"'"'s file systems" >&2; exit 1; }
    exec /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@" /bin/bash -c "$command"' \
    _ "$(realpath "$1")" "$2" "${machine[@]}"
}

end_root() { # FOLDER
  local root process
  root=$(realpath "$1")
  # What runs there runs in in_root's namespaces, which end with the unshare that made them (it
  # names the root among its arguments).
  local argv argument program
  for process in /proc/[0-9]*; do
    # (A kernel thread's arguments are empty.)
    { mapfile -d '' -t argv < "$process/cmdline"; } 2>/dev/null || continue
    program=${argv[0]:-}
    [ "${program##*/}" = unshare ] || continue
    for argument in "${argv[@]}"; do
      [ "$argument" = "$root" ] && { kill -9 "${process#/proc/}" 2>/dev/null; break; }
    done
  done
  rm -rf --one-file-system "$root"
}
