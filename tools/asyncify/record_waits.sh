#!/bin/bash
# Records which functions of the web version are on the stack when it waits for the page, and
# writes them as the lists that ASYNCIFY instruments: src/components/web/asyncify_waits-V.txt
# (the program's) and tests/web/asyncify_waits-V.txt (the window tests' own frames), V being
# the version of emscripten that builds them. Each version inlines, names and prints the
# functions its own way (Debian 12 has 3.1.6, Debian 13 3.1.69), so each has lists of its own,
# recorded with it. Builds the
# web version with every function instrumented and named (build-web-record/), then runs the
# end-to-end test and the window tests in headless chromium. Handlers of the window class are
# kept as one pattern, TForm1::*, so that a handler no test runs is covered too. Review the
# change of the lists before committing it.
#
#   tools/asyncify/record_waits.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
cd "$top"
build="$top/build-web-record"
cmake --preset web -B "$build" -DORBITERRA_RECORD_WAITS=ON -DORBITERRA_WAIT_CHECKS=OFF > /dev/null
cmake --build "$build"
version=$(emcc --version | sed -n '1s/^[^0-9]*\([0-9][0-9.]*[0-9]\).*/\1/p')
program_list="src/components/web/asyncify_waits-$version.txt"
tests_list="tests/web/asyncify_waits-$version.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ORBITERRA_WAITS_FILE="$work/e2e.txt" node tests/web/e2e.mjs "$build/orbiterra-$(sed -n 's/^project(orbiterra VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)-web" "$work/shots" > "$work/e2e.log"
(cd "$build" && node "$top/tests/web/run_test_page.mjs" tests/web/web_window_tests.js) | grep '^asyncify-wait: ' > "$work/tests.txt"

# The wait itself is inside val::await(), which the page's function has returned to, where the
# toolchain makes it a function of its own (3.1.6 does, 3.1.69 does not).
await_frame=
grep -qaF 'emscripten::val::await() const' "$build/src/orbiterra.wasm" && await_frame='emscripten::val::await() const'
names() { cat "$work/e2e.txt" "$work/tests.txt" | sed 's/^asyncify-wait: //'; [ -z "$await_frame" ] || echo "$await_frame"; }
# The tests' own frames: theirs by name, and the function wrappers (std::function) that only the
# window tests waited in, which the program may not have at all.
sed 's/^asyncify-wait: //' "$work/e2e.txt" | LC_ALL=C sort -u > "$work/program-frames.txt"
sed 's/^asyncify-wait: //' "$work/tests.txt" | LC_ALL=C sort -u \
  | LC_ALL=C comm -23 - "$work/program-frames.txt" | grep -F 'std::__2::__function::' > "$work/test-wrappers.txt" || true
test_frames='testing::|testing_support::|_Test::TestBody\(\)|^components::DispatchPendingEvents\(\)$'
{ names | grep -Ev "$test_frames|^TForm1::" | grep -vxFf "$work/test-wrappers.txt"; echo 'TForm1::*'; } \
  | LC_ALL=C sort -u > "$program_list"
# A test's own body is kept as one pattern; a function made inside one (a lambda) by its name.
{ names | grep -E "$test_frames" | grep -v '_Test::TestBody()$'; cat "$work/test-wrappers.txt"; \
  echo '(anonymous namespace)::*_Test::TestBody()'; } | LC_ALL=C sort -u > "$tests_list"
git --no-pager diff --stat -- "$program_list" "$tests_list"
