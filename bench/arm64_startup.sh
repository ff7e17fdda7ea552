#!/bin/bash
# The installed program's start-up on 64-bit ARM under qemu's user-mode emulator, beside the
# same release's package on this machine's own architecture: each in a fresh Debian root with
# the package and an X display, started in turn, pair by pair, from the program's start to its
# window on the screen. It is the emulator's figure, not a Raspberry Pi's: under qemu every
# instruction is translated, the X server's and the tools' too.
#
#   bench/arm64_startup.sh NATIVE_PACKAGE.deb ARM64_PACKAGE.deb [PAIRS]
#
# Both packages of one release (the release is read from the package's version: ~bpo12 is
# Debian 12, otherwise Debian 13). Needs root for the roots: run as a user, it asks sudo.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/errors.sh"
source "$here/../scripts/debian_root.sh"
as_root "$0" "$@"
native=$(realpath "$1")
arm64=$(realpath "$2")
pairs=${3:-7}
release=trixie
case $(dpkg-deb -f "$native" Version) in *~bpo12*) release=bookworm ;; esac
"$here/../scripts/setup.sh" arm

work=$(roots_folder)
trap 'for root in "$work"/root-*; do [ -d "$root" ] && end_root "$root"; done; rm -rf "$work"' EXIT

# The time from the program's start to its window being mapped, in milliseconds, on a display
# that is up before the clock starts.
cat > "$work/measure.sh" <<'MEASURE'
#!/bin/bash
cd /usr/share/orbiterra/pictures
started=$(date +%s%N)
orbiterra & program=$!
until xdotool search --onlyvisible --name '^Orbiterra$' >/dev/null 2>&1; do sleep 0.02; done
ended=$(date +%s%N)
kill "$program"
echo $(((ended - started) / 1000000))
MEASURE
chmod +x "$work/measure.sh"

for arch in native arm64; do
  root="$work/root-$arch"
  architecture=$(dpkg --print-architecture)
  [ "$arch" = native ] || architecture=arm64
  step "making the $arch root" "Check that mmdebstrap can reach the archive apt uses."
  make_root "$root" "$release" deb822 "$architecture"
  package=native
  [ "$arch" = native ] || package=arm64
  cp "${!package}" "$root/root/orbiterra.deb"
  cp "$here/../scripts/with_xvfb.sh" "$work/measure.sh" "$root/root/"
  step "installing the package in the $arch root" "apt's output above says why."
  in_root "$root" "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    /root/orbiterra.deb xvfb xdotool fonts-dejavu-core > /tmp/apt.log 2>&1 || { tail -n 30 /tmp/apt.log; false; }"
done

# A start the first time in a root reads its files from the disk; it is not counted.
step "starting the program once in each root" "The program's or Xvfb's output above says why."
for arch in native arm64; do in_root "$work/root-$arch" '/root/with_xvfb.sh 1400x900 /root/measure.sh' >/dev/null; done
native_ms=()
arm64_ms=()
ratios=()
for ((pair = 1; pair <= pairs; pair++)); do
  a=$(in_root "$work/root-native" '/root/with_xvfb.sh 1400x900 /root/measure.sh')
  b=$(in_root "$work/root-arm64" '/root/with_xvfb.sh 1400x900 /root/measure.sh')
  native_ms+=("$a")
  arm64_ms+=("$b")
  ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }')")
  echo "pair $pair: $(dpkg --print-architecture) $a ms, arm64 $b ms"
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "Debian $(release_number "$release"), $pairs pairs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '| %-46s | %10s |\n' figure median
printf '| %-46s | %10s |\n' "start-up to the window, $(dpkg --print-architecture) (ms)" "$(median "${native_ms[@]}")"
printf '| %-46s | %10s |\n' "start-up to the window, arm64 under qemu (ms)" "$(median "${arm64_ms[@]}")"
printf '| %-46s | %10s |\n' "ratio arm64 / $(dpkg --print-architecture), pair by pair" "$(median "${ratios[@]}")"
