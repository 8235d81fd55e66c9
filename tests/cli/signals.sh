#!/usr/bin/env bash
# SIGTERM (and SIGINT) end the game with exit code 0 in every state it can be in: still starting
# (held up by an X server that accepts the connection and never answers), playing, with the title
# picture up, with the congratulations dialog up, and with a menu open.
set -euo pipefail

name=signals
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
session_args porteno plan shots -- "$@"

# shellcheck source=game_cases.sh
source "$(dirname "$0")/game_cases.sh"

# ends_on SIGNAL STATE: the signal ends the program with exit code 0 within ten seconds.
ends_on() {
  local before=$failures
  ends_on_signal "$1" "SIG$1 $2"
  ok "$before" "SIG$1 $2"
}

# --- Start-up: an X server that takes the connection and never says a word ------------------------
fake_pid=""
trap '[ -z "$fake_pid" ] || kill "$fake_pid" 2>/dev/null || true; cleanup' EXIT
# An abstract socket, where libxcb looks first: no file to leave behind, and a number in use is
# refused, so the next one is tried.
python3 - "$work/fake" <<'PY' &
import socket, sys
out = sys.argv[1]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
for number in range(4200, 4400):
    try:
        server.bind("\0/tmp/.X11-unix/X%d" % number)
        break
    except OSError:
        continue
server.listen(4)
with open(out + ".display", "w") as f:
    f.write(":%d\n" % number)
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)
    with open(out + ".connected", "w") as f:
        f.write("yes\n")
PY
fake_pid=$!
connected() { [ -s "$work/fake.connected" ]; }
retry test -s "$work/fake.display" || fail "the silent X server did not start"
DISPLAY=$(cat "$work/fake.display") "$porteno" >"$work/porteno.log" 2>&1 &
app_pid=$!
if retry connected; then
  ends_on TERM "while starting, held up by a silent X server"
else
  fail_case "the program never connected to the silent X server: $(cat "$work/porteno.log")"
  kill -KILL "$app_pid"
  app_pid=""
fi
kill "$fake_pid"
wait "$fake_pid" 2>/dev/null || true
fake_pid=""

# --- The states of a running game --------------------------------------------------------------------
start_x 1024x768
visible_windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }
more_windows_than() { [ "$(visible_windows)" -gt "$1" ]; }

start_playing() {
  start_porteno "$porteno"
  client_area "$win"
  retry board_painted "$work/board.png" || fail "the board never appeared"
}

start_playing
ends_on TERM "while playing"

start_playing
xdotool key --clearmodifiers F1
retry title_shown "$work/title.png" || fail_case "F1 did not show the title picture"
ends_on TERM "with the title picture up"

for signal in TERM INT; do
  start_playing
  shown=$(visible_windows)
  xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers alt+g
  retry more_windows_than "$shown" || fail_case "Alt+G opened no menu"
  ends_on "$signal" "with the ゲーム menu open"
done

start_playing
plan_layout "$work/board.png" || fail "no plan for the layout"
click_presses
if find_dialog >/dev/null; then
  ends_on TERM "with the congratulations dialog up"
else
  fail_case "the planned game brought no dialog"
fi

[ "$failures" -eq 0 ] || fail "$failures cases failed"
echo "$name: all cases passed"
