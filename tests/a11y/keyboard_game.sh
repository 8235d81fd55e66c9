#!/usr/bin/env bash
# A whole game in the real program with the keyboard alone: the cursor is
# walked to each point the planner reads off the first screenshot, a cut key
# cuts, the dialog closes with a key and a new game is laid out. No mouse
# event is sent at all. Then M shows the colour marks for a screenshot. The
# bells the X server rings are counted: a refused cut key beeps, a cut does not.
set -euo pipefail

name=keyboard_game
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
session_args porteno plan shots bell -- "$@"

start_x 1280x800
listen_bells "$bell"
pointer_before=$(xdotool getmouselocation | cut -d" " -f1,2)
start_porteno "$porteno"
main=$win
# No window manager here to hand out the focus: give it as one would.
xdotool windowfocus --sync "$main"

client_area "$main"
retry plan_layout "$shots/keyboard_game_start.png" || fail "no plan for the first layout"
echo "keyboard_game: $(wc -l <"$work/presses.txt") cuts to solve"

# The first arrow shows the cursor; Shift+Left and Shift+Up then pin it to the
# board's top-left pixel, 7,7, wherever it appeared.
keys=(Right)
for _ in $(seq 36); do keys+=(shift+Left shift+Up); done
xdotool key --delay 2 "${keys[@]}"
x=7
y=7
steps() {  # DELTA POSITIVE NEGATIVE: the keys that move the cursor by DELTA
  local d=$1 n
  n=${d#-}
  local k=$2
  [ "$d" -lt 0 ] && k=$3
  for _ in $(seq $((n / 10))); do printf 'shift+%s ' "$k"; done
  for _ in $(seq $((n % 10))); do printf '%s ' "$k"; done
}
cuts=0
mark_bells
while read -r px py; do
  # shellcheck disable=SC2046
  xdotool key --delay 2 $(steps $((px - x)) Right Left) $(steps $((py - y)) Down Up) space
  x=$px
  y=$py
  cuts=$((cuts + 1))
  if [ "$cuts" = 1 ]; then
    rang 0 || fail "the first cut rang the bell"
    # The same point now lies on the new edge: refused, with one bell.
    xdotool key space
    retry rang 1 || fail "a refused cut key rang $(bells) bells, not one"
  fi
done <"$work/presses.txt"

dialog=$(find_dialog) || fail "no dialog after $cuts cuts"
rang 1 || fail "$(bells) bells in the game: a cut rang"
read -r dx dy dw dh < <(geometry "$dialog")
retry dialog_painted "$dx" "$dy" || fail "dialog not painted"
client_crop "$work/root.png" "$work/under.png"
cp "$work/root.png" "$shots/keyboard_game_dialog.png"

# While the dialog is up the board's keys do nothing, and other keys leave it up.
# Only once the program has provably handled them are the board and the dialog compared.
xdotool key --delay 20 Left Up c m F1 a
bared_and_repainted "the keys under the dialog"
dialog_up || fail "another key closed the dialog"
as_before() { client_shot "$work/under2.png" && [ "$(compare -metric AE "$work/under.png" "$work/under2.png" null: 2>&1)" = "0" ]; }
retry as_before || fail "the board changed under the dialog ($(compare -metric AE "$work/under.png" "$work/under2.png" null: 2>&1) pixels)"

xdotool key space
retry dialog_gone || fail "Space did not close the dialog"
retry fresh_layout "$shots/keyboard_game_after.png" || fail "no fresh layout after the dialog closed"

# M: the colour marks, on a screenshot; the board under them is the same layout.
xdotool windowfocus --sync "$main"
xdotool key m
marks_shown() {
  client_shot "$shots/keyboard_game_marks.png" &&
    [ "$(compare -metric AE "$shots/keyboard_game_after.png" "$shots/keyboard_game_marks.png" null: 2>&1)" != "0" ]
}
retry marks_shown || fail "M showed no marks"
[ -f "$XDG_CONFIG_HOME/porteno/porteno.conf" ] || fail "the marks setting was not written"
grep -q '^marks=true' "$XDG_CONFIG_HOME/porteno/porteno.conf" || fail "the setting does not say marks=true"

[ "$(xdotool getmouselocation | cut -d" " -f1,2)" = "$pointer_before" ] || fail "the pointer moved"
kill -0 "$app_pid" || fail "the program ended"
echo "keyboard_game: solved in $cuts key cuts, one bell for the refused one, dialog closed by Space, new game laid out, marks shown; pointer never moved"
