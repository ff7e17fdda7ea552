# Named checks for the shell tests: `check DESCRIPTION COMMAND...` runs the command and counts
# it; `report` prints the tally as "N passed, M failed" and fails when anything failed.
passed=0
failed=0

check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok: $what"
  else
    failed=$((failed + 1))
    echo "FAILED: $what"
  fi
}

report() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
