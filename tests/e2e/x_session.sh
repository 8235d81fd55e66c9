# Sourced by the end-to-end scripts: a scratch folder, an X server of the
# script's own and the program in it, all ended by PID when the script exits.
# Before sourcing, set `name` (for messages and the log's file name); then
# name the script's arguments with session_args, one of them `shots`.

work=$(mktemp -d)
# The program's settings (the colour marks) start fresh, never the user's own.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid=""
wm_pid=""
app_pid=""

cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  # The program's own output, for a failure's post-mortem.
  if [ -n "${shots:-}" ]; then cp "$work/porteno.log" "$shots/${name}_porteno.log" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "$name: FAIL: $*" >&2; exit 1; }

# session_args NAME... -- "$@": the script's arguments under those names, in
# order (any further ones are the script's to read), and the shots folder made.
session_args() {
  local names=()
  while [ "$1" != -- ]; do
    names+=("$1")
    shift
  done
  shift
  [ "$#" -ge "${#names[@]}" ] || { echo "usage: $0 ${names[*]}" >&2; exit 2; }
  local n
  for n in "${names[@]}"; do
    printf -v "$n" '%s' "$1"
    shift
  done
  mkdir -p "$shots"
}

# The window paints a moment after it maps, later still on a loaded machine:
# retry a check for up to thirty seconds before calling it failed.
retry() {
  for _ in $(seq 120); do
    "$@" && return 0
    sleep 0.25
  done
  return 1
}
# stays CMD...: CMD prints the same twice a moment apart: a window that has stopped
# moving, a screen that has finished painting. For retry, in place of a fixed sleep.
stays() {
  local a
  a=$("$@") || return 1
  sleep 0.2
  [ "$a" = "$("$@")" ]
}

# start_x WxH: -displayfd lets the server take the first free display number
# itself, so tests running side by side never share one. -noreset: by default the
# server resets whenever its last client leaves, and a client that connects during
# the reset is refused; a poll (xprop, xdotool) that is the only client then drops
# the window manager or the program starting beside it.
start_x() {
  Xvfb -displayfd 3 -noreset -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  local display
  display=$(head -n1 "$work/display")
  [ -n "$display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$display"
  unset QT_QPA_PLATFORM QT_SCALE_FACTOR
}

# listen_bells PROGRAM: the bell listener on the server, one line a bell; it ends
# with the server. bells: how many rang since mark_bells; rang N: just N did.
# Counted from a mark, since a screenshot by import rings the bell too.
listen_bells() {
  "$1" >"$work/bells.txt" 2>"$work/bell.log" &
  retry grep -qx ready "$work/bells.txt" || fail "the bell listener did not start: $(cat "$work/bell.log")"
}
bell_mark=0
bells() { echo $(($(grep -cx bell "$work/bells.txt" || true) - bell_mark)); }
mark_bells() { bell_mark=$(grep -cx bell "$work/bells.txt" || true); }
rang() { [ "$(bells)" = "$1" ]; }

# viewable ID: the window is mapped. A search finds it by name a moment before,
# and giving the focus to a window not yet mapped is an X error.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# start_porteno PROGRAM: runs it and sets `win` to its main window's id, once it is mapped.
start_porteno() {
  "$1" >"$work/porteno.log" 2>&1 &
  app_pid=$!
  win=$(timeout 30 xdotool search --sync --limit 1 --name '^ポルテノ$') || fail "no window named ポルテノ"
  retry viewable "$win" || fail "the window never mapped"
}

# bared_and_repainted WHAT: proof that the program has handled every input sent before, for a
# check that nothing happened. A window of our own covers the main window's client area and
# goes; the program takes the Expose that follows after the input before it, and only its
# repaint shows the board again, drawn from its state after that input. The cover is
# override-redirect, so that no window manager frames it or moves the focus, and reaches past the
# client area on every side. After client_area. Fails when the program never repaints.
bared_and_repainted() {
  xmessage -xrm '*overrideRedirect: True' -xrm '*background: magenta' -xrm '*borderWidth: 0' \
    -geometry "$((451 + 60))x$((353 + 80))+$((cx - 30))+$((cy - 50))" ' ' >/dev/null 2>&1 &
  local cover=$!
  if ! retry covered "$work/covered.png"; then
    kill "$cover" 2>/dev/null || true
    wait "$cover" 2>/dev/null || true
    fail "$1: the cover window never showed"
  fi
  kill "$cover"
  wait "$cover" 2>/dev/null || true
  retry board_painted "$work/bared.png" || fail "$1: the program never repainted the board after the cover went"
}
covered() { client_shot "$1" && [ "$(pixel "$1" 5 5)" = "FF00FF" ] && [ "$(pixel "$1" 440 340)" = "FF00FF" ]; }

# geometry ID: "x y width height" of a window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# start_openbox [LOG]: a window manager on the server, up once it names itself.
start_openbox() {
  local log=${1:-$work/openbox.log}
  openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$log" 2>&1 &
  wm_pid=$!
  retry wm_up || fail "openbox did not start: $(cat "$log")"
}
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# extents_set ID: the window manager has published the window's frame margins;
# frame_extents ID: "left right top bottom" of them.
extents_set() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '= '; }
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }

# client_area ID: the main window's place (mx my mw mh), its menu bar's
# height (menu) and the corner of the 451 x 353 client area below it (cx cy).
client_area() {
  read -r mx my mw mh < <(geometry "$1")
  menu=$((mh - 353))
  cx=$mx
  cy=$((my + menu))
}
# client_crop SCREEN FILE: the client area cut out of a screenshot.
client_crop() { convert "$1" -crop "451x353+$cx+$cy" +repage "$2"; }
# client_shot FILE: the client area now; client_digest: a digest of its pixels.
client_shot() { import -window root "$work/root.png" && client_crop "$work/root.png" "$1"; }
client_digest() { client_shot "$work/digest.png" && convert "$work/digest.png" rgb:- | md5sum; }
# pixel FILE X Y: RRGGBB.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
board_painted() { client_shot "$1" && [ "$(pixel "$1" 5 5)" = "000000" ] && [ "$(pixel "$1" 6 6)" = "FFFF00" ]; }
# plan_layout FILE: the board as shot to FILE, and the presses that solve it in
# $work/presses.txt; fresh_layout FILE: the board shot is a new game's.
plan_layout() { client_shot "$1" && "$plan" "$1" >"$work/presses.txt"; }
fresh_layout() { client_shot "$1" && "$plan" --check "$1"; }
# click_presses: the planned presses as real clicks.
click_presses() {
  local x y
  while read -r x y; do
    xdotool mousemove --sync $((cx + x)) $((cy + y)) click 1
  done <"$work/presses.txt"
}
# title_shown FILE: the title picture's grey frame band where every new board
# has its light red block.
title_shown() {
  client_shot "$1" && [ "$(pixel "$1" 10 100)" = "C0C0C0" ] && [ "$(pixel "$1" 20 20)" != "FF0000" ]
}

# The congratulations dialog: find_dialog prints its id once it maps.
dialog_title='^たいへんよくできました$'
find_dialog() { timeout 30 xdotool search --sync --limit 1 --name "$dialog_title"; }
dialog_up() { xdotool search --name "$dialog_title" >/dev/null 2>&1; }
dialog_gone() { ! dialog_up; }
# dialog_painted X Y: a fresh screenshot in $work/root.png shows the dialog
# whose client corner is at X,Y painted light green.
dialog_painted() { import -window root "$work/root.png" && [ "$(pixel "$work/root.png" $(($1 + 2)) $(($2 + 2)))" = "00FF00" ]; }
