#!/usr/bin/env bash
# The real program in its own X server: read the first layout off the screen,
# play it to the congratulations dialog with real clicks, check the dialog's
# place and picture, close it with a click and see a new game laid out. A
# refused click does nothing at all: no bell rings in the whole game.
set -euo pipefail

name=whole_game
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
session_args porteno plan shots bell -- "$@"

start_x 1280x800
listen_bells "$bell"
start_porteno "$porteno"
main=$win

client_area "$main"
[ "$mw" -eq 451 ] || fail "main window is $mw wide, not 451"

retry plan_layout "$shots/whole_game_start.png" || fail "no plan for the first layout"
echo "whole_game: $(wc -l <"$work/presses.txt") presses to solve"

mark_bells
# A click by the first block's corner, inside the 4-pixel edge: refused.
xdotool mousemove --sync $((cx + 9)) $((cy + 9)) click 1
click_presses

dialog=$(find_dialog) || fail "no dialog"
rang 0 || fail "$(bells) bells rang in a game by mouse"
read -r dx dy dw dh < <(geometry "$dialog")
[ "$dw" -eq 259 ] && [ "$dh" -eq 133 ] || fail "dialog client is ${dw}x$dh, not 259x133"
# The place from both outer frames in twips (no window manager: frame = window).
want_x=$(awk -v l="$mx" -v w="$mw" -v d="$dw" 'BEGIN { t = l*15 + w*15 - 0.7*d*15; printf "%d", (t/15) + 0.5 }')
want_y=$(awk -v t="$my" -v h="$mh" -v d="$dh" 'BEGIN { v = t*15 + (h*15 - d*15)/3 + 300; printf "%d", (v/15) + 0.5 }')
[ "$dx" -eq "$want_x" ] && [ "$dy" -eq "$want_y" ] || fail "dialog at $dx,$dy, expected $want_x,$want_y"

retry dialog_painted "$dx" "$dy" || fail "dialog background is not light green"
left=$(( mx < dx ? mx : dx ))
right=$(( mx + mw > dx + dw ? mx + mw : dx + dw ))
bottom=$(( my + mh > dy + dh ? my + mh : dy + dh ))
convert "$work/root.png" -crop "$((right - left))x$((bottom - my))+$left+$my" +repage "$shots/whole_game_dialog.png"

# While the dialog is up the board takes no press: once the program has provably handled it, the
# board and the dialog over it are as they were.
client_crop "$work/root.png" "$work/before.png"
xdotool mousemove --sync $((cx + 40)) $((cy + 300)) click 1
bared_and_repainted "the press under the dialog"
as_before() { client_shot "$work/after.png" && [ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)" = "0" ]; }
retry as_before || fail "the board changed under the dialog ($(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1) pixels)"
dialog_up || fail "a press on the board closed the dialog"

xdotool mousemove --sync $((dx + 130)) $((dy + 20)) click 1
retry dialog_gone || fail "dialog still open after a click"
retry fresh_layout "$shots/whole_game_after.png" || fail "no fresh layout after the dialog closed"
kill -0 "$app_pid" || fail "the program ended"
echo "whole_game: solved, dialog placed at $dx,$dy, closed, new game laid out"
