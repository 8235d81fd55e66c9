#!/usr/bin/env bash
# Inside the private D-Bus session: start the AT-SPI bus, run the checks,
# then end the bus's helpers by their process ids.
set -euo pipefail

porteno=$1
test_gui=$2
python=$3
shots=$4
work=$5
here=$(dirname "$0")
app_pid=""

a11y_bus=""
bus_pid() {  # BUS NAME: the process behind a name on a bus, or nothing
  dbus-send "$1" --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetConnectionUnixProcessID \
    "string:$2" 2>/dev/null | awk '/uint32/ {print $2}'
}
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  local pids=""
  if [ -n "$a11y_bus" ]; then
    pids="$(bus_pid --bus="$a11y_bus" org.a11y.atspi.Registry) $(bus_pid --bus="$a11y_bus" org.freedesktop.DBus)"
  fi
  pids="$pids $(bus_pid --session org.a11y.Bus)"
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# Qt joins the accessibility bus only once it is running.
a11y_bus=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
  awk -F'"' '/string/ {print $2}')
[ -n "$a11y_bus" ] || { echo "screen_reader: FAIL: no AT-SPI bus" >&2; exit 1; }

QT_QPA_PLATFORM=xcb "$test_gui" --gtest_filter='Reader.*:Keyboard.BoardHas*' --gtest_brief=1

"$porteno" >"$work/porteno.log" 2>&1 &
app_pid=$!
win=$(timeout 30 xdotool search --sync --limit 1 --name '^ポルテノ$')
"$python" "$here/read_tree.py" --window "$win" --out "$shots/screen_reader_tree.txt"
echo "screen_reader: the tree reads as expected; $(wc -l <"$shots/screen_reader_tree.txt") objects listed"
