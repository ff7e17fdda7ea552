# Sourced by every script that stops at its first failing command (set -e): such a failure ends
# the script with one line that names the script, the step it was at, the command, its exit
# code and what to do, instead of ending it silently.
#
#   step DESCRIPTION [WHAT TO DO]   names what the script does from here on
set -E
step=""
step_hint=""

step() {
  step=$1
  step_hint=${2:-}
}

# Reports in the script's own shell only: a failing command substitution or pipeline is then
# reported once, by the command that holds it.
report_error() {
  [ "$BASH_SUBSHELL" -eq 0 ] || return 0
  echo "$(basename "$0"): FAILED${step:+ while $step}: \`$2\` exited with code $1 (line $3).${step_hint:+ $step_hint}" >&2
}
trap 'report_error $? "$BASH_COMMAND" "$LINENO"' ERR
