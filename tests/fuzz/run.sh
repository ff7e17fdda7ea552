#!/bin/bash
# Runs a fuzzer for SECONDS on the seed folders given (for the picture fuzzer without any: the
# demo pictures and the test fixtures), and on the PNG suite beside the project when present.
# New inputs go to build-fuzz/corpus/FUZZER and findings to build-fuzz/findings; a finding ends
# the run non-zero. The fuzzer's log goes to build-fuzz/FUZZER.log: its last lines are shown on
# a finding, its final figures otherwise.
#
#   tests/fuzz/run.sh [SECONDS] [FUZZER_BINARY] [SEED_FOLDER...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/errors.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
fuzzer=${2:-$top/build-fuzz/tests/fuzz/picture_fuzzer}
name=$(basename "$fuzzer")
work="$top/build-fuzz"
mkdir -p "$work/corpus/$name" "$work/findings"

seeds=("${@:3}")
if [ ${#seeds[@]} -eq 0 ]; then
  seeds=("$top/demo" "$top/tests/data")
fi
if [ "$name" = picture_fuzzer ] && [ -d "$top/../shared/pngsuite" ]; then
  seeds+=("$top/../shared/pngsuite")
fi

export LSAN_OPTIONS="suppressions=$top/tests/sanitizers/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
log="$work/$name.log"
if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=300000 -print_final_stats=1 \
  -artifact_prefix="$work/findings/" "$work/corpus/$name" "${seeds[@]}" > "$log" 2>&1; then
  tail -n 60 "$log"
  exit 1
fi
grep -E "^(Done|stat::)" "$log"
