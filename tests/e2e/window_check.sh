#!/usr/bin/env bash
# The real program in an X server of its own: the window's frame hints, the
# first board on the screen, the title picture called up with Alt+A and
# dismissed with a click, and the end command from the keyboard.
set -euo pipefail

name=window_check
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
session_args porteno shots -- "$@"

start_x 1024x768
start_porteno "$porteno"

# --- The window itself ---------------------------------------------------------
read -r wx wy ww wh < <(geometry "$win")
menu=$((wh - 353))
echo "window_check: window at $wx,$wy, ${ww}x$wh, menu bar $menu px"
check "client width" 451 "$ww"
[ "$menu" -gt 10 ] && [ "$menu" -lt 60 ] || fail "menu bar height $menu: the client area is not 353 high"
check "title" "ポルテノ" "$(xdotool getwindowname "$win")"
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
check "minimum size" "451 by $wh" "$(sed -n 's/.*program specified minimum size: //p' <<<"$hints")"
check "maximum size" "451 by $wh" "$(sed -n 's/.*program specified maximum size: //p' <<<"$hints")"
check "icon" "Icon (32 x 32):" "$(xprop -id "$win" _NET_WM_ICON | grep -o 'Icon (32 x 32):' | head -n1)"
# Centred on the 1024 x 768 screen in twips, to the nearest pixel (no window
# manager, so no frame).
centre() { awk -v s="$1" -v w="$2" 'BEGIN { printf "%d", (s * 15 - w * 15) / 2 / 15 + 0.5 }'; }
check "centred left" "$(centre 1024 "$ww")" "$wx"
check "centred top" "$(centre 768 "$wh")" "$wy"

# --- Pixels ----------------------------------------------------------------------
window_shot() {  # file: the window, menu bar included
  import -window root "$work/root.png" && convert "$work/root.png" -crop "${ww}x$wh+$wx+$wy" +repage "$1"
}
window_pixel() { pixel "$1" "$2" $(($3 + menu)); }  # file x y, in client coordinates
window_painted() {
  window_shot "$1" && [ "$(window_pixel "$1" 5 5)" = "000000" ] && [ "$(window_pixel "$1" 6 6)" = "FFFF00" ]
}

start="$shots/window_start.png"
retry window_painted "$start" || fail "the board frame never appeared"
# Every layout puts the upper-left block (light red) over (20,20), the upper
# right one (light cyan) over (330,12) and the lower right one (light magenta)
# over (330,335): the cuts always fall inside the middle of the board.
while read -r what x y want; do
  check "$what at $x,$y" "$want" "$(window_pixel "$start" "$x" "$y")"
done <<'EOF'
background 2 2 C0C0C0
outer-board-frame 5 5 000000
inner-board-frame 6 6 FFFF00
far-frame-corner 340 348 000000
upper-left-block 20 20 FF0000
upper-right-block 330 12 00FFFF
lower-right-block 330 335 FF00FF
block-outline 7 7 000000
block-highlight 8 8 FFFFFF
gauge-frame 346 68 000000
gauge-frame-far 447 221 000000
under-zone 348 180 808080
bar-0-shade 350 180 000080
scale-field 348 172 FFFFFF
scale-red-line 348 144 FF0000
status-label 440 17 FFFF80
raised-swatch 362 248 0000FF
swatch-5 376 328 FFFF00
figure-label 385 241 FFFFFF
EOF

# --- Title picture: Alt+A, then a click anywhere on it ---------------------------
# No window manager: the window gets the keyboard only when told to.
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers alt+a
title="$shots/window_title.png"
window_title_shown() {
  window_shot "$title" && [ "$(window_pixel "$title" 7 7)" = "000000" ] && [ "$(window_pixel "$title" 20 20)" != "FF0000" ]
}
retry window_title_shown || fail "Alt+A did not show the title picture"
# Its one-pixel black border at 7,7 .. 338,345; picture pixel (px,py) at (8+px, 8+py).
while read -r what x y want; do
  check "$what at $x,$y" "$want" "$(window_pixel "$title" "$x" "$y")"
done <<'EOF'
border-top-left 7 7 000000
border-bottom-right 338 345 000000
border-left 7 200 000000
border-right 338 200 000000
outer-frame-still-shown 5 5 000000
inner-frame-still-shown 6 6 FFFF00
checker-even 18 158 FFFF00
checker-odd 19 158 FFFFFF
picture-raised-edge 8 8 FFFFFF
picture-frame-band 10 100 C0C0C0
dismiss-box 29 304 FF0000
status-label-beside 440 17 FFFF80
EOF

# A click far from the dismiss box hides it; the board is as it was.
xdotool mousemove --sync $((wx + 60)) $((wy + menu + 60)) click 1
back="$shots/window_back.png"
board_back() { window_shot "$back" && [ "$(window_pixel "$back" 20 20)" = "FF0000" ]; }
retry board_back || fail "a click on the title picture did not hide it"
# The pointer sits over the board, which draws no hover: the pictures agree exactly.
check "board unchanged after the title picture" 0 "$(compare -metric AE "$start" "$back" null: 2>&1 || true)"

# --- The end command: Alt+G opens the game menu, X chooses ゲーム終了 --------------
xdotool key --clearmodifiers alt+g
menu_open() { xdotool search --onlyvisible --class porteno 2>/dev/null | grep -vx "$win" >/dev/null; }
if retry menu_open; then
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "$((ww + 40))x$((wh / 2))+$wx+$wy" +repage "$shots/window_menu.png"
else
  echo "window_check: FAIL: Alt+G opened no drop-down" >&2
  failures=$((failures + 1))
fi
xdotool key x
check_ended ゲーム終了

[ "$failures" -eq 0 ] || fail "$failures checks failed (screenshots in $shots)"
echo "window_check: all checks passed"
