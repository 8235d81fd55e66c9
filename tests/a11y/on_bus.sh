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

# shellcheck source=a11y_bus.sh
source "$here/a11y_bus.sh"
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  end_bus_helpers
}
trap cleanup EXIT

# Qt joins the accessibility bus only once it is running.
find_a11y_bus || { echo "screen_reader: FAIL: no AT-SPI bus" >&2; exit 1; }

QT_QPA_PLATFORM=xcb "$test_gui" --gtest_filter='Reader.*:Keyboard.BoardHas*' --gtest_brief=1

"$porteno" >"$work/porteno.log" 2>&1 &
app_pid=$!
win=$(timeout 30 xdotool search --sync --limit 1 --name '^ポルテノ$')
"$python" "$here/read_tree.py" --window "$win" --out "$shots/screen_reader_tree.txt"
echo "screen_reader: the tree reads as expected; $(wc -l <"$shots/screen_reader_tree.txt") objects listed"
