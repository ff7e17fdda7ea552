# Driving Orbiterra on an X display with real input: starting it, finding its windows,
# choosing menu entries and judging screenshots. Sourced by the end-to-end test, the package
# test and the README screenshot script; the caller sets $binary, and $shots and $work for the
# screenshot helpers.

# Starts openbox and waits until it manages windows; its pid is in $wm.
start_window_manager() {
  openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && return; sleep 0.1; done
}

# A visible window, larger than the toolkit's own helper windows, whose title is exactly $1
# (xdotool's own match ignores case); nothing if none appears within $2 seconds (10 when not
# given).
find_window() {
  local id
  for _ in $(seq $((${2:-10} * 5))); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      [ "$(xdotool getwindowname "$id")" = "$1" ] || continue
      [ "$(xwininfo -id "$id" | awk -F: '/Width/ {print $2+0}')" -gt 100 ] && { echo "$id"; return; }
    done
    sleep 0.2
  done
}

start_program() { # in folder $1
  (cd "$1" && exec "$binary") &
  app=$!
  window=$(find_window Orbiterra 30)
  [ -n "$window" ] || { echo "the window did not appear"; return 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null
  eval "$(xwininfo -id "$window" | awk -F: '/Absolute upper-left X/ {print "client_x=" $2+0} /Absolute upper-left Y/ {print "client_y=" $2+0} /Width/ {print "width=" $2+0} /Height/ {print "height=" $2+0}')"
  menu_height=$((height - 439))
  sleep 0.5
}

# Waits at most $1 seconds for the program to end; sets $exit_code to its exit code, or to
# "still running".
wait_for_exit() {
  exit_code="still running"
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$app" 2>/dev/null; then
      wait "$app"
      exit_code=$?
      app=
      return
    fi
    sleep 0.1
  done
}

# Chooses entry $2 (0 = Information, 1 = Bild) of planet menu $1 (0 = Mars ... 4 = Venus):
# a click opens the first menu, the arrow keys go on from there.
choose() {
  xdotool mousemove $((client_x + 15)) $((client_y + menu_height / 2)) click 1
  sleep 0.3
  local keys=()
  if [ "$1" -eq 0 ]; then keys+=(Down); else for _ in $(seq "$1"); do keys+=(Right); done; fi
  [ "$2" -eq 1 ] && keys+=(Down)
  xdotool key --delay 80 "${keys[@]}" Return
  sleep 0.5
}


screenshot() { import -window root "$shots/$1.png"; }

# The rectangle $3x$4 at client position $1,$2 (below the menu bar) of screenshot $5.
crop() { convert "$shots/$5.png" -crop "$3x$4+$((client_x + $1))+$((client_y + menu_height + $2))" +repage "$6"; }

background_of() { convert "$shots/$1.png" -format "%[pixel:p{$((client_x + 650)),$((client_y + menu_height + 300))}]" info:; }

differing_pixels() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

dark_pixels() { convert "$1" -colorspace Gray -threshold 50% -format "%[fx:int(w*h*(1-mean))]" info:; }

picture_shown() { # PNG file, screenshot: the picture at 40,240, unscaled, over the window background
  local size
  size=$(identify -format "%wx%h" "$1")
  crop 40 240 "${size%x*}" "${size#*x}" "$2" "$work/shown.png"
  convert "$1" -background "$(background_of "$2")" -flatten "$work/expected.png"
  [ "$(differing_pixels "$work/shown.png" "$work/expected.png")" = 0 ]
}

area_is_background() { # x y w h screenshot
  crop "$1" "$2" "$3" "$4" "$5" "$work/area.png"
  convert -size "$3x$4" "xc:$(background_of "$5")" "$work/plain.png"
  [ "$(differing_pixels "$work/area.png" "$work/plain.png")" = 0 ]
}
