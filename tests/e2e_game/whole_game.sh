#!/usr/bin/env bash
# The real program in its own X server: read the first layout off the screen,
# play it to the congratulations dialog with real clicks, check the dialog's
# place and picture, close it with a click and see a new game laid out.
set -euo pipefail

porteno=$1
plan=$2
shots=$3
mkdir -p "$shots"
name=whole_game
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"

start_x 1280x800
start_porteno "$porteno"
main=$win

read -r mx my mw mh < <(geometry "$main")
[ "$mw" -eq 451 ] || fail "main window is $mw wide, not 451"
menu=$((mh - 353))
cx=$mx
cy=$((my + menu))

client_shot() {  # file: the main window's client area now
  import -window root "$work/root.png" && convert "$work/root.png" -crop "451x353+$cx+$cy" +repage "$1"
}
plan_start() { client_shot "$shots/whole_game_start.png" && "$plan" "$shots/whole_game_start.png" >"$work/presses.txt"; }
retry plan_start || fail "no plan for the first layout"
echo "whole_game: $(wc -l <"$work/presses.txt") presses to solve"

while read -r x y; do
  xdotool mousemove --sync $((cx + x)) $((cy + y)) click 1
done <"$work/presses.txt"

dialog=$(xdotool search --sync --limit 1 --name '^たいへんよくできました$')
read -r dx dy dw dh < <(geometry "$dialog")
[ "$dw" -eq 259 ] && [ "$dh" -eq 133 ] || fail "dialog client is ${dw}x$dh, not 259x133"
# The place from both outer frames in twips (no window manager: frame = window).
want_x=$(awk -v l="$mx" -v w="$mw" -v d="$dw" 'BEGIN { t = l*15 + w*15 - 0.7*d*15; printf "%d", (t/15) + 0.5 }')
want_y=$(awk -v t="$my" -v h="$mh" -v d="$dh" 'BEGIN { v = t*15 + (h*15 - d*15)/3 + 300; printf "%d", (v/15) + 0.5 }')
[ "$dx" -eq "$want_x" ] && [ "$dy" -eq "$want_y" ] || fail "dialog at $dx,$dy, expected $want_x,$want_y"

pixel() { convert "$work/root.png" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
dialog_painted() { import -window root "$work/root.png" && [ "$(pixel $((dx + 2)) $((dy + 2)))" = "00FF00" ]; }
retry dialog_painted || fail "dialog background is not light green"
left=$(( mx < dx ? mx : dx ))
right=$(( mx + mw > dx + dw ? mx + mw : dx + dw ))
bottom=$(( my + mh > dy + dh ? my + mh : dy + dh ))
convert "$work/root.png" -crop "$((right - left))x$((bottom - my))+$left+$my" +repage "$shots/whole_game_dialog.png"

# While the dialog is up the board takes no press.
convert "$work/root.png" -crop "451x353+$cx+$cy" +repage "$work/before.png"
xdotool mousemove --sync $((cx + 40)) $((cy + 300)) click 1
sleep 0.3
import -window root "$work/root2.png"
convert "$work/root2.png" -crop "451x353+$cx+$cy" +repage "$work/after.png"
[ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)" = "0" ] || fail "the board changed under the dialog"

xdotool mousemove --sync $((dx + 130)) $((dy + 20)) click 1
for _ in $(seq 50); do
  xdotool search --name '^たいへんよくできました$' >/dev/null 2>&1 || break
  sleep 0.1
done
if xdotool search --name '^たいへんよくできました$' >/dev/null 2>&1; then fail "dialog still open after a click"; fi
fresh_layout() { client_shot "$shots/whole_game_after.png" && "$plan" --check "$shots/whole_game_after.png"; }
retry fresh_layout || fail "no fresh layout after the dialog closed"
kill -0 "$app_pid" || fail "the program ended"
echo "whole_game: solved, dialog placed at $dx,$dy, closed, new game laid out"
