#!/usr/bin/env bash
# The real program under a real window manager (openbox) in an X server of
# its own: both windows placed by the formula over their outer frames,
# minimize and restore, the dialog modal and closed by Alt+F4, and the end by
# the window's close button.
set -euo pipefail

name=openbox_check
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
session_args porteno plan shots -- "$@"

near() {  # what expected actual: within one pixel
  if [ "$(( $2 - $3 ))" -le 1 ] && [ "$(( $3 - $2 ))" -le 1 ]; then
    echo "$name: ok: $1 ($3, formula $2)"
  else
    echo "$name: FAIL: $1: $3, formula gives $2" >&2
    failures=$((failures + 1))
  fi
}

start_x 1024x768
start_openbox

# frame ID: "left top width height" of the window's outer frame, from the
# margins the window manager publishes.
frame() {
  local x y w h l r t b
  read -r x y w h < <(geometry "$1")
  read -r l r t b < <(frame_extents "$1")
  echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}
# Twips to the nearest pixel, as the game's host rounds them.
pixels() { awk "BEGIN { v = ($1) / 15; printf \"%d\", (v < 0 ? -int(-v + 0.5) : int(v + 0.5)) }"; }

start_porteno "$porteno"
main=$win
retry extents_set "$main" || fail "openbox published no frame for the main window"
# The window may still be travelling to its place: wait until it stays.
retry stays frame "$main" || true
read -r fx fy fw fh < <(frame "$main")
client_area "$main"
echo "$name: main window frame at $fx,$fy, ${fw}x$fh (extents $(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //'))"
check "client width" 451 "$mw"
[ "$fw" -gt "$mw" ] && [ "$fh" -gt "$mh" ] || fail "no frame round the main window"
near "frame left, centred" "$(pixels "(1024 * 15 - $fw * 15) / 2")" "$fx"
near "frame top, centred" "$(pixels "(768 * 15 - $fh * 15) / 2")" "$fy"

xdotool mousemove --sync 2 2
retry board_painted "$shots/openbox_start.png" || fail "the board never appeared"
import -window root "$shots/openbox_screen.png"

# --- Minimize and restore: the same board, pixel for pixel -------------------------
xdotool windowminimize --sync "$main"
hidden() { xwininfo -id "$main" | grep -q 'Map State: IsUnMapped'; }
retry hidden || fail "the main window did not minimize"
xdotool windowactivate --sync "$main" 2>/dev/null
same_board() {
  client_shot "$shots/openbox_restored.png" &&
    [ "$(compare -metric AE "$shots/openbox_start.png" "$shots/openbox_restored.png" null: 2>&1 || true)" = 0 ]
}
if retry same_board; then
  echo "$name: ok: board unchanged by minimize and restore"
else
  echo "$name: FAIL: the board changed through minimize and restore" >&2
  failures=$((failures + 1))
fi

# --- Play to the dialog ------------------------------------------------------------------
"$plan" "$shots/openbox_start.png" >"$work/presses.txt" || fail "no plan for the first layout"
click_presses
dialog=$(find_dialog) || fail "no dialog"
retry extents_set "$dialog" || fail "openbox published no frame for the dialog"
retry stays frame "$dialog" || true
read -r dx dy dw dh < <(frame "$dialog")
read -r _ _ dcw dch < <(geometry "$dialog")
echo "$name: dialog frame at $dx,$dy, ${dw}x$dh"
check "dialog client" "259x133" "${dcw}x$dch"
near "dialog frame left" "$(pixels "$fx * 15 + $fw * 15 - 0.7 * $dw * 15")" "$dx"
near "dialog frame top" "$(pixels "$fy * 15 + ($fh * 15 - $dh * 15) / 3 + 300")" "$dy"
xdotool mousemove --sync 2 2
retry stays client_digest || true
import -window root "$shots/openbox_dialog.png"
client_shot "$work/under_dialog.png"

# --- The dialog's frame: a close button, fixed in size ------------------------------------
# What the program asks for: Motif hints with neither a minimize nor a maximize function or
# button, and its one size as both least and most. What openbox then allows, as it tells pagers
# and taskbars: no resizing, no maximizing. (openbox keeps minimizing for every window with a
# title bar, whatever the hints say, and iconifies the main window with its dialog.)
read -r mwm_flags mwm_functions mwm_decorations _ < <(xprop -id "$dialog" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
echo "$name: dialog's Motif hints: flags $mwm_flags, functions $mwm_functions, decorations $mwm_decorations"
check "dialog asks for no minimize or maximize function" 0 "$(( (mwm_flags & 1) == 0 || (mwm_functions & 0x18) ))"
check "dialog asks for no minimize or maximize button" 0 "$(( (mwm_flags & 2) == 0 || (mwm_decorations & 0x60) ))"
hints=$(xprop -id "$dialog" WM_NORMAL_HINTS)
check "dialog's least size" yes "$(grep -q 'minimum size: 259 by 133' <<<"$hints" && echo yes || echo no)"
check "dialog's most size" yes "$(grep -q 'maximum size: 259 by 133' <<<"$hints" && echo yes || echo no)"
allowed=$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS | sed 's/.*= //')
echo "$name: dialog's allowed actions: $allowed"
for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
  check "openbox lets the dialog $action" no "$(grep -q "_NET_WM_ACTION_$action\b" <<<"$allowed" && echo yes || echo no)"
done
check "openbox lets the dialog close" yes "$(grep -q '_NET_WM_ACTION_CLOSE' <<<"$allowed" && echo yes || echo no)"

# --- Modal: the main window's close button does nothing while the dialog is up ------
# Then Alt+F4 on the dialog closes it as a click would, and a new game is laid out. openbox
# sends both close requests in the order it got the click and the keys, and the program takes
# them in that order: once the dialog has gone, the main window's request has been handled.
# openbox closes the window it holds active; after the click on the main window's close button
# that is the dialog again only a moment later.
xdotool mousemove --sync $((fx + fw - 9)) $((fy + 10)) click 1
# openbox sends the close request as it takes the click, before it maps the cover that comes
# later: once the program has repainted the bared board, it has handled the request.
bared_and_repainted "the close button under the dialog"
same_under_dialog() {
  client_shot "$work/after_close.png" &&
    [ "$(compare -metric AE "$work/under_dialog.png" "$work/after_close.png" null: 2>&1 || true)" = 0 ]
}
check "still the solved board" yes "$(retry same_under_dialog && echo yes || echo no)"
dialog_up || fail "closing the main window closed the dialog"
dialog_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$dialog" ]; }
# On a loaded two-core machine openbox now and then drops an Alt+F4 that reaches it just as
# it settles the focus: the keys go again, only while the dialog is still up and active, so a
# late close can never send them to the main window.
alt_f4_closes_dialog() {
  local attempt
  for attempt in 1 2 3; do
    dialog_gone && return 0
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    retry dialog_active || { dialog_gone && return 0; fail "the dialog never became the active window (did closing the main window close it?)"; }
    xdotool key --clearmodifiers alt+F4
    for _ in $(seq 20); do
      dialog_gone && return 0
      sleep 0.25
    done
    echo "$name: Alt+F4 left the dialog up after 5 s (attempt $attempt)"
  done
  return 1
}
alt_f4_closes_dialog || fail "Alt+F4 did not close the dialog"
kill -0 "$app_pid" 2>/dev/null || fail "closing the main window under the dialog ended the program"
xwininfo -id "$main" >/dev/null 2>&1 || fail "the main window went away"
echo "$name: ok: the main window's close button under the dialog left the program and its window"
xdotool mousemove --sync 2 2
if retry fresh_layout "$shots/openbox_after.png"; then
  echo "$name: ok: a new game after Alt+F4"
else
  echo "$name: FAIL: no new game after Alt+F4 on the dialog" >&2
  failures=$((failures + 1))
fi

# The keyboard is the main window's again: Alt+A shows the title picture.
xdotool key --clearmodifiers alt+a
if retry title_shown "$work/title.png"; then
  echo "$name: ok: Alt+A after the dialog"
  cp "$work/title.png" "$shots/openbox_title.png"
  xdotool mousemove --sync $((cx + 60)) $((cy + 60)) click 1
else
  echo "$name: FAIL: Alt+A after the dialog did nothing" >&2
  failures=$((failures + 1))
fi

# --- The window's close button ends the program with status 0 ---------------------
xdotool mousemove --sync $((fx + fw - 9)) $((fy + 10)) click 1
check_ended "the close button"

[ "$failures" -eq 0 ] || fail "$failures checks failed (screenshots in $shots)"
echo "$name: all checks passed"
