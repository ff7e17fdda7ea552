#!/bin/bash
# Runs every benchmark on Xvfb and prints one table. Each figure is Orbiterra against a
# baseline run alternately with it in the same run; a ratio is the median of the pair ratios.
#
#   bench/run.sh BENCH_BUILD_FOLDER
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/errors.sh"

if [ -z "${ORBITERRA_BENCH_DISPLAY:-}" ]; then
  exec "$(dirname "$0")/../scripts/with_xvfb.sh" 1400x900 env ORBITERRA_BENCH_DISPLAY=1 "$0" "$@"
fi

top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "$1")
pairs=11
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rows=()

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t) ? "met" : "MISSED" }'; }
row() { rows+=("$(printf '| %-40s | %14s | %14s | %6s | %7s | %-6s |' "$@")"); }

# Wall time in ms and peak RSS in KiB of one run of a start-up program.
run_once() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/rss" "$1" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$(((end - start) / 1000)) $(cat "$work/rss")"
}

echo "start-up: $pairs pairs" >&2
: > "$work/time-ratios"
: > "$work/rss-ratios"
: > "$work/ours"
: > "$work/base"
for _ in $(seq "$pairs"); do
  read -r ours_us ours_kib < <(run_once "$build/bench/startup_orbiterra")
  read -r base_us base_kib < <(run_once "$build/bench/startup_baseline")
  echo "$ours_us $ours_kib" >> "$work/ours"
  echo "$base_us $base_kib" >> "$work/base"
  awk -v a="$ours_us" -v b="$base_us" 'BEGIN { print a / b }' >> "$work/time-ratios"
  awk -v a="$ours_kib" -v b="$base_kib" 'BEGIN { print a / b }' >> "$work/rss-ratios"
done
ratio=$(median < "$work/time-ratios")
row "start-up wall time (ms)" "$(cut -d' ' -f1 "$work/ours" | median | awk '{ printf "%.1f", $1 / 1000 }')" \
  "$(cut -d' ' -f1 "$work/base" | median | awk '{ printf "%.1f", $1 / 1000 }')" "$(printf %.3f "$ratio")" "1.10" "$(verdict "$ratio" 1.10)"
ratio=$(median < "$work/rss-ratios")
row "start-up peak RSS (KiB)" "$(cut -d' ' -f2 "$work/ours" | median)" "$(cut -d' ' -f2 "$work/base" | median)" \
  "$(printf %.3f "$ratio")" "1.10" "$(verdict "$ratio" 1.10)"

echo "start-up: instructions under callgrind" >&2
# Summed over the process and any child it forks (Qt may fork to start a D-Bus session).
instructions() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 | awk '/Collected/ { sum += $NF } END { print sum }'; }
ours=$(instructions "$build/bench/startup_orbiterra")
base=$(instructions "$build/bench/startup_baseline")
ratio=$(awk -v a="$ours" -v b="$base" 'BEGIN { printf "%.3f", a / b }')
row "start-up instructions" "$ours" "$base" "$ratio" "1.10" "$(verdict "$ratio" 1.10)"

echo "picture command: demo pictures and a 4000 x 4000 picture" >&2
convert -size 4000x4000 gradient:navy-orange -attenuate 0.4 +noise Gaussian -depth 8 "$work/large-4000x4000.png"
while read -r _ file ours base ratio load_ratio paint; do
  row "picture command $file (ms)" "$ours" "$base" "$ratio" "1.15" "$(verdict "$ratio" 1.15)"
  row "  loading only; painting took $paint ms" "" "" "$load_ratio" "" ""
done < <("$build/bench/picture_command" "$top"/demo/*.png "$work/large-4000x4000.png")

echo "soak: 20000 commands" >&2
read -r _ commands rss_growth descriptor_growth < <("$build/bench/soak" "$top/demo")
row "soak: RSS growth over $commands commands" "$rss_growth B" "" "" "< 1 MiB" \
  "$([ "$rss_growth" -lt 1048576 ] && echo met || echo MISSED)"
row "soak: descriptor growth" "$descriptor_growth" "" "" "0" "$([ "$descriptor_growth" -eq 0 ] && echo met || echo MISSED)"

# A count, not a time: the calls into the backend that building and showing the main window
# takes, each new peer receiving its whole state.
row "calls into the backend to show the window" "$("$build/bench/backend_calls")" "" "" "" ""

printf '| %-40s | %14s | %14s | %6s | %7s | %-6s |\n' "figure" "Orbiterra" "baseline" "ratio" "target" "result"
printf '|%s|%s|%s|%s|%s|%s|\n' "------------------------------------------" "----------------" "----------------" "--------" "---------" "--------"
printf '%s\n' "${rows[@]}"
