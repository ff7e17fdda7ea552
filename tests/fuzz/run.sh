#!/bin/bash
# Runs the picture fuzzer for SECONDS (60 when not given) on the seed corpus: the PNG suite
# beside the project (when present), the demo pictures and the test fixtures. New inputs go to
# build-fuzz/corpus and findings to build-fuzz/findings; a finding ends the run non-zero. The
# fuzzer's log goes to build-fuzz/fuzz.log: its last lines are shown on a finding, its final
# figures otherwise.
#
#   tests/fuzz/run.sh [SECONDS] [FUZZER_BINARY]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
fuzzer=${2:-$top/build-fuzz/tests/fuzz/picture_fuzzer}
work="$top/build-fuzz"
mkdir -p "$work/corpus" "$work/findings"

seeds=("$top/demo" "$top/tests/data")
[ -d "$top/../shared/pngsuite" ] && seeds+=("$top/../shared/pngsuite")

export LSAN_OPTIONS="suppressions=$top/tests/sanitizers/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
log="$work/fuzz.log"
if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=300000 -print_final_stats=1 \
  -artifact_prefix="$work/findings/" "$work/corpus" "${seeds[@]}" > "$log" 2>&1; then
  tail -n 60 "$log"
  exit 1
fi
grep -E "^(Done|stat::)" "$log"
