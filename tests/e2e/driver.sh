# Driving Orbiterra on an X display with real input: starting it, finding its windows,
# choosing menu entries from the keyboard and judging screenshots. Sourced by the end-to-end
# test, the package tests and the README screenshot script; the caller sets $binary, and $shots
# and $work for the screenshot helpers.
#
# Nothing here sleeps a fixed time or clicks at a place that depends on fonts: every step waits
# for a condition with a deadline, and the menu is driven from the keyboard.

# What the window must show, from tests/expected.json: $caption and $dialog_caption, the frame's
# place $window_left,$window_top on the screen, the client area's $client_width and
# $client_height, and the places of the memo, the picture box, the name and a point of
# the background ($memo_left, $memo_top, $memo_width, $memo_height, $picture_left, ...), in
# logical pixels of the client area; and the rule by which deadlines grow ($deadlines_...).
eval "$(/usr/bin/python3 - "$(dirname "${BASH_SOURCE[0]}")/../expected.json" <<'EOF'
import json, shlex, sys
expected = json.load(open(sys.argv[1], encoding="utf-8"))
print(f"caption={shlex.quote(expected['window']['caption'])}")
print(f"dialog_caption={shlex.quote(expected['missingMars']['caption'])}")
print(f"client_width={expected['window']['clientWidth']}")
print(f"client_height={expected['window']['clientHeight']}")
print(f"window_left={expected['window']['left']}")
print(f"window_top={expected['window']['top']}")
print(f"deadlines_start_ms={int(expected['deadlines']['startMs'])}")
print(f"deadlines_slowest_ms={int(expected['deadlines']['slowestMs'])}")
for name in ("memo", "picture", "name", "background"):
    for key, value in expected["places"][name].items():
        print(f"{name}_{key}={int(value)}")
EOF
)"

# on_own_display WIDTHxHEIGHT "$0" "$@": runs the calling script again on an Xvfb display of
# its own with a screen of that size, unless it already runs on one.
on_own_display() {
  local screen=$1
  shift
  [ -n "${ORBITERRA_OWN_DISPLAY:-}" ] && return
  exec "$(dirname "${BASH_SOURCE[0]}")/../../scripts/with_xvfb.sh" "$screen" env ORBITERRA_OWN_DISPLAY=1 "$@"
}

# How long the slowest start of the program took, in milliseconds: the measure of this
# platform's speed. An emulated 32-bit Windows on a busy machine starts ten times slower than
# the native program, and everything else it does is as much slower.
startup_ms=0

# stretched SECONDS: a deadline for this platform, by the rule of tests/expected.json's
# "deadlines". Where the program starts within 2 seconds it is SECONDS; on a slower platform it
# grows with the start-up time, up to 10 times SECONDS.
stretched() {
  local pace=$startup_ms
  [ "$pace" -ge "$deadlines_start_ms" ] || pace=$deadlines_start_ms
  [ "$pace" -le "$deadlines_slowest_ms" ] || pace=$deadlines_slowest_ms
  echo $(($1 * pace / deadlines_start_ms))
}

milliseconds() { date +%s%3N; }

# wait_until SECONDS COMMAND...: runs the command until it succeeds; fails when the deadline,
# stretched for this platform, passes first.
wait_until() {
  local deadline=$((SECONDS + $(stretched "$1")))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Starts openbox and waits until it manages windows; its pid is in $wm. openbox names itself on
# the screen before it has read its settings and theme and entered its event loop, and a window
# mapped in between may wait unmanaged: a request only that loop answers (three desktops for
# its four) tells that it runs. The request is made at every try, since openbox sets the number
# of its settings once it has read them, over an answer it gave before. Where it does not come
# to manage the display, what openbox said and the desktops it reports go to stderr.
managing_or_ended() { wmctrl -m >/dev/null 2>&1 || ! kill -0 "$wm" 2>/dev/null; }
start_window_manager() {
  local said attempt
  said=$(mktemp)
  for attempt in 1 2 3; do
    openbox >"$said" 2>&1 &
    wm=$!
    if wait_until 30 managing_or_ended && wmctrl -m >/dev/null 2>&1 && wait_until 30 asked_for_desktops 3; then
      rm -f "$said"
      return 0
    fi
    # openbox tries to connect once: on a busy machine that once failed where the display
    # answered a moment before and after. It is started again while the display answers.
    kill -0 "$wm" 2>/dev/null || ! grep -q 'Failed to open the display' "$said" || ! xdpyinfo >/dev/null 2>&1 && break
    echo "(openbox could not connect to $DISPLAY, which answers: starting it again)" >&2
  done
  {
    echo "openbox did not manage the display $DISPLAY within the deadline$(kill -0 "$wm" 2>/dev/null || echo ", and it has ended"); it said:"
    cat "$said"
    echo "its desktops:"
    wmctrl -d
    describe_display
  } >&2 2>&1
  rm -f "$said"
  return 1
}
has_desktops() { [ "$(wmctrl -d 2>/dev/null | wc -l)" = "$1" ]; }
asked_for_desktops() { wmctrl -n "$1" 2>/dev/null; has_desktops "$1"; }

# The visible windows, larger than the toolkit's helper windows, whose title is exactly $1
# (xdotool's own match ignores case).
windows_titled() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] || continue
    [ "$(xwininfo -id "$id" 2>/dev/null | awk -F: '/Width/ {print $2+0}')" -gt 100 ] && echo "$id"
  done
}

# Sets $found to the first window titled $1; fails while there is none.
first_window_titled() { found=$(windows_titled "$1" | head -n 1); [ -n "$found" ]; }

# The first window titled $1 to appear within $2 seconds (10 when not given); nothing if none.
find_window() {
  local found=
  wait_until "${2:-10}" first_window_titled "$1"
  echo "$found"
}

no_window_titled() { [ -z "$(windows_titled "$1")" ]; }

# Whether window $1, or a window inside it, has X's keyboard focus, and $1 is the window
# manager's active window. (A toolkit may give the focus to a child window of its own, the one of
# the control that takes the keys.) Keys the window manager binds (Alt+F4) act on its active
# window: sent while the program had not yet taken the focus it was offered (under an emulator
# that takes a while), they closed nothing. Neither alone will do: a new program's window may
# have the number of the last one's, which the window manager may still name as active.
is_focused() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] || return 1
  local focus
  focus=$(xdotool getwindowfocus -f 2>/dev/null) || return 1
  # From the focused window up its parents, which xwininfo names in hex, to the root (0).
  while [ -n "$focus" ] && [ "$focus" != 0 ]; do
    [ "$focus" = "$1" ] && return 0
    focus=$(xwininfo -id "$focus" -children 2>/dev/null | awk '/^ *Parent window id:/ { print $4 }')
    [ -n "$focus" ] && focus=$((focus))
  done
  return 1
}

# Starts the program in folder $1 and waits until its window is mapped and focused; sets
# $window, the client area's place and size $client_x $client_y $width $height, and
# $menu_height, what lies above the $client_height logical pixels of the client area ($scale screen
# pixels each, 1 when not set).
start_program() {
  local started
  started=$(milliseconds)
  (cd "$1" && exec "$binary") &
  app=$!
  window=$(find_window "$caption" 60)
  [ -n "$window" ] || { echo "the window did not appear"; describe_screen; return 1; }
  # Part of the start: as patient as the wait for the window, and asking again for the focus
  # where a busy window manager let the first request go.
  wait_until 60 activated "$window" || { echo "the window did not become active"; return 1; }
  local took=$(($(milliseconds) - started))
  if [ "$took" -gt "$startup_ms" ]; then
    startup_ms=$took
    echo "(start-up took $took ms: deadlines are $(stretched 10) s for 10 s)"
  fi
  eval "$(xwininfo -id "$window" | awk -F: '/Absolute upper-left X/ {print "client_x=" $2+0} /Absolute upper-left Y/ {print "client_y=" $2+0} /Width/ {print "width=" $2+0} /Height/ {print "height=" $2+0}')"
  menu_height=$((height - client_height * ${scale:-1}))
}

# What the display is when something could not use it: whether it answers now, who listens on
# its sockets, and, for one of scripts/with_xvfb.sh, whether that Xvfb still runs and what it
# said.
describe_display() {
  local number=${DISPLAY#:}
  number=${number%%.*}
  echo "the display $DISPLAY $(xdpyinfo >/dev/null 2>&1 && echo answers || echo "does not answer") now; listening on its sockets:"
  if command -v ss >/dev/null; then
    ss -xlp | grep -E "/tmp/\.X11-unix/X$number\b" || echo "(nothing)"
  else
    echo "(unknown: no ss here)"
  fi
  if [ -n "${ORBITERRA_XVFB_PID:-}" ]; then
    echo "its Xvfb, $ORBITERRA_XVFB_PID, $(kill -0 "$ORBITERRA_XVFB_PID" 2>/dev/null && echo "still runs" || echo "has ended"); it said:"
    cat "$ORBITERRA_XVFB_LOG" 2>/dev/null
  fi
}

# What a failed start leaves to go by: whether the program still runs, and the named windows on
# the display with their size and whether they are mapped.
describe_screen() {
  if kill -0 "$app" 2>/dev/null; then echo "(the program is still running)"; else echo "(the program has ended)"; fi
  xwininfo -root -tree 2>&1 | grep -v '(has no name)' | head -n 30
  local id
  for id in $(xdotool search --name Orbiterra 2>/dev/null); do
    echo "window $id \"$(xdotool getwindowname "$id" 2>/dev/null)\": $(xwininfo -id "$id" 2>/dev/null | grep -E 'Width|Height|Map State' | tr -s ' \n' ' ')"
  done
}

activated() { is_focused "$1" || { xdotool windowactivate "$1" 2>/dev/null; false; }; }

has_ended() { ! kill -0 "$1" 2>/dev/null; }

# Waits at most $1 seconds for the program to end; sets $exit_code to its exit code, or to
# "still running".
wait_for_exit() {
  exit_code="still running"
  local asked
  asked=$(milliseconds)
  wait_until "$1" has_ended "$app" || return 0
  echo "(the program ended $(($(milliseconds) - asked)) ms after it was asked to)"
  wait "$app"
  exit_code=$?
  app=
}

# Chooses entry $2 (0 = Information, 1 = Bild) of top-level entry $1 (0 = Mars ... 4 = Venus,
# 5 = Beenden) from the keyboard: Alt makes the menu bar active on its first entry, Right
# moves along it, Down opens a menu on its first entry and moves down it, Return chooses. The
# key events queue up in the program, so no step waits for the one before it.
choose() {
  # Keys go to the window that has the focus: after a dialog has closed, the window manager may
  # take a while to give it back to the program's window.
  wait_until 10 is_focused "$window" || echo "(the window did not have the focus when the menu was chosen)"
  local keys=(alt)
  local i
  for ((i = 0; i < $1; i++)); do keys+=(Right); done
  if [ "$1" -lt 5 ]; then
    keys+=(Down)
    [ "$2" -eq 1 ] && keys+=(Down)
  fi
  xdotool key --delay 60 "${keys[@]}" Return
}

screenshot() { import -window root "$shots/$1.png"; }

# screenshot_when NAME COMMAND...: takes screenshot NAME again and again until the command,
# given the screenshot's name as its last argument, holds for it; fails after 15 seconds,
# leaving the last screenshot for the checks that follow.
screenshot_when() { wait_until 15 screenshot_holds "$@"; }
screenshot_holds() { # NAME COMMAND...
  local name=$1
  shift
  screenshot "$name"
  "$@" "$name"
}

# The rectangle $3x$4 at client position $1,$2 (below the menu bar) of screenshot $5, all in
# logical pixels.
crop() {
  local s=${scale:-1}
  convert "$shots/$5.png" -crop "$(($3 * s))x$(($4 * s))+$((client_x + $1 * s))+$((client_y + menu_height + $2 * s))" +repage "$6"
}

background_of() {
  convert "$shots/$1.png" -format "%[pixel:p{$((client_x + background_left * ${scale:-1})),$((client_y + menu_height + background_top * ${scale:-1}))}]" info:
}

differing_pixels() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

dark_pixels() { convert "$1" -colorspace Gray -threshold 50% -format "%[fx:int(w*h*(1-mean))]" info:; }

picture_shown() { # PNG file, screenshot: the picture at its place, unscaled, over the window background
  local size
  size=$(identify -format "%wx%h" "$1")
  crop "$picture_left" "$picture_top" "${size%x*}" "${size#*x}" "$2" "$work/shown.png"
  convert "$1" -background "$(background_of "$2")" -flatten "$work/expected.png"
  [ "$(differing_pixels "$work/shown.png" "$work/expected.png")" = 0 ]
}

area_is_background() { # x y w h screenshot
  crop "$1" "$2" "$3" "$4" "$5" "$work/area.png"
  convert -size "$3x$4" "xc:$(background_of "$5")" "$work/plain.png"
  [ "$(differing_pixels "$work/area.png" "$work/plain.png")" = 0 ]
}

# The memo's inside, without its border.
memo_crop() { crop $((memo_left + 5)) $((memo_top + 5)) $((memo_width - 11)) $((memo_height - 10)) "$1" "$2"; }
memo_has_text() { memo_crop "$1" "$work/memo.png"; [ "$(dark_pixels "$work/memo.png")" -gt 300 ]; }
# An empty memo shows at most its text cursor; an unpainted window is dark and fails this.
memo_is_empty() { memo_crop "$1" "$work/memo.png"; [ "$(dark_pixels "$work/memo.png")" -lt 40 ]; }
# Whether the memo of screenshot $2 shows other text than that of screenshot $1.
memo_changed() {
  memo_crop "$1" "$work/memo-before.png"
  memo_crop "$2" "$work/memo-after.png"
  memo_has_text "$2" && [ "$(differing_pixels "$work/memo-before.png" "$work/memo-after.png")" -gt 100 ]
}
label_has_text() { crop "$name_left" "$name_top" 150 30 "$1" "$work/label.png"; [ "$(dark_pixels "$work/label.png")" -gt 100 ]; }

# The window's menu bar and client area in screenshot $2 differ from those in screenshot $1:
# an entry is highlighted, or a menu has opened over the client area.
window_changed() {
  local area="${width}x$height+$client_x+$client_y"
  convert "$shots/$1.png" -crop "$area" +repage "$work/window-before.png"
  convert "$shots/$2.png" -crop "$area" +repage "$work/window-after.png"
  [ "$(differing_pixels "$work/window-before.png" "$work/window-after.png")" -gt 0 ]
}
