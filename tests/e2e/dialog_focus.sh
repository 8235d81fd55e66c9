#!/usr/bin/env bash
# With no window manager: the keyboard focus goes to the main window while
# the dialog is up, a click closes the dialog, and the access keys must work
# at once, with no focus given back by hand.
set -euo pipefail

name=dialog_focus
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
session_args porteno plan shots -- "$@"

start_x 1024x768
start_porteno "$porteno"
main=$win
client_area "$main"
retry board_painted "$shots/dialog_focus_start.png" || fail "the board never appeared"
"$plan" "$shots/dialog_focus_start.png" >"$work/presses.txt" || fail "no plan for the first layout"
click_presses
dialog=$(find_dialog) || fail "no dialog"
read -r dx dy _ _ < <(geometry "$dialog")

xdotool windowfocus --sync "$main"
xdotool mousemove --sync $((dx + 130)) $((dy + 20)) click 1
retry dialog_gone || fail "a click did not close the dialog"
# Off the board, so the title picture is not dismissed by the pointer.
xdotool mousemove --sync 2 2
retry fresh_layout "$shots/dialog_focus_after.png" || fail "no new game after the dialog"

xdotool key --clearmodifiers alt+a
retry title_shown "$shots/dialog_focus_title.png" || fail "Alt+A after the dialog did nothing: the main window lost the keyboard"
echo "$name: Alt+A works right after the dialog closed"
