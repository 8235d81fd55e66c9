# Sourced by the end-to-end scripts: a scratch folder, an X server of the
# script's own and the program in it, all ended by PID when the script exits.
# Before sourcing, set `name` (for messages and the log's file name) and `shots`.

work=$(mktemp -d)
# The program's settings (the colour marks) start fresh, never the user's own.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid=""
app_pid=""

cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  # The program's own output, for a failure's post-mortem.
  cp "$work/porteno.log" "$shots/${name}_porteno.log" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "$name: FAIL: $*" >&2; exit 1; }

# The window paints a moment after it maps, later still on a loaded machine:
# retry a check for up to ten seconds before calling it failed.
retry() {
  for _ in $(seq 40); do
    "$@" && return 0
    sleep 0.25
  done
  return 1
}

# start_x WxH: -displayfd lets the server take the first free display number
# itself, so tests running side by side never share one.
start_x() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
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

# start_porteno PROGRAM: runs it and sets `win` to its main window's id.
start_porteno() {
  "$1" >"$work/porteno.log" 2>&1 &
  app_pid=$!
  win=$(timeout 30 xdotool search --sync --limit 1 --name '^ポルテノ$') || fail "no window named ポルテノ"
}

# geometry ID: "x y width height" of a window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
