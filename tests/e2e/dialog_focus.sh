#!/usr/bin/env bash
# With no window manager: the keyboard focus goes to the main window while
# the dialog is up, a click closes the dialog, and the access keys must work
# at once, with no focus given back by hand.
set -euo pipefail

porteno=$1
plan=$2
shots=$3
mkdir -p "$shots"
name=dialog_focus
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

start_x 1024x768
start_porteno "$porteno"
main=$win
read -r mx my mw mh < <(geometry "$main")
cx=$mx
cy=$((my + mh - 353))
client_shot() {
  import -window root "$work/root.png" && convert "$work/root.png" -crop "451x353+$cx+$cy" +repage "$1"
}
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
board_painted() { client_shot "$1" && [ "$(pixel "$1" 5 5)" = "000000" ] && [ "$(pixel "$1" 6 6)" = "FFFF00" ]; }
retry board_painted "$shots/dialog_focus_start.png" || fail "the board never appeared"
"$plan" "$shots/dialog_focus_start.png" >"$work/presses.txt" || fail "no plan for the first layout"
while read -r x y; do
  xdotool mousemove --sync $((cx + x)) $((cy + y)) click 1
done <"$work/presses.txt"
dialog=$(timeout 30 xdotool search --sync --limit 1 --name '^たいへんよくできました$') || fail "no dialog"
read -r dx dy _ _ < <(geometry "$dialog")

xdotool windowfocus --sync "$main"
xdotool mousemove --sync $((dx + 130)) $((dy + 20)) click 1
dialog_gone() { ! xdotool search --name '^たいへんよくできました$' >/dev/null 2>&1; }
retry dialog_gone || fail "a click did not close the dialog"
# Off the board, so the title picture is not dismissed by the pointer.
xdotool mousemove --sync 2 2
fresh_layout() { client_shot "$shots/dialog_focus_after.png" && "$plan" --check "$shots/dialog_focus_after.png"; }
retry fresh_layout || fail "no new game after the dialog"

xdotool key --clearmodifiers alt+a
title_shown() {
  # The picture's grey frame band where the new board has its light red block.
  client_shot "$shots/dialog_focus_title.png" && [ "$(pixel "$shots/dialog_focus_title.png" 10 100)" = "C0C0C0" ] &&
    [ "$(pixel "$shots/dialog_focus_title.png" 20 20)" != "FF0000" ]
}
retry title_shown || fail "Alt+A after the dialog did nothing: the main window lost the keyboard"
echo "$name: Alt+A works right after the dialog closed"
