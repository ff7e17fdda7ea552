#!/bin/bash
# Runs a command on an Xvfb display of its own, with a screen of the given size, ends the display
# after it and exits with the command's exit code.
#
#   scripts/with_xvfb.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]
#
# Xvfb chooses the display's number itself (-displayfd): the first one whose sockets it can
# bind. (xvfb-run -a chooses by the lock files in /tmp alone. A Debian root with a /tmp of its
# own sees none of the machine's, while every X display's abstract socket belongs to the whole
# machine: two displays of one number met there, and a program opened its window on the other.)
set -u
screen=$1
shift
folder=$(mktemp -d)
server=
trap '[ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }; rm -rf "$folder"' EXIT

# Whether the server still runs and its display answers a client: a server that named its
# number may still end at once, having lost the number to another server that started at the
# same moment; it is then started again, as many as five times.
serves() {
  kill -0 "$server" 2>/dev/null && [ -s "$folder/display" ] &&
    xdpyinfo -display ":$(head -n 1 "$folder/display")" >/dev/null 2>&1
}
for attempt in 1 2 3 4 5; do
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$folder/display" 2>"$folder/log" &
  server=$!
  deadline=$((SECONDS + 60))
  until serves || ! kill -0 "$server" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; do
    sleep 0.1
  done
  serves && break
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=
done
if [ -z "$server" ]; then
  echo "with_xvfb.sh: Xvfb did not start a display that answers ($attempt tries); its last log:" >&2
  cat "$folder/log" >&2
  exit 1
fi
# (The server and its log, for a command that finds the display gone to say so.)
DISPLAY=":$(head -n 1 "$folder/display")" ORBITERRA_XVFB_PID=$server ORBITERRA_XVFB_LOG="$folder/log" "$@"
