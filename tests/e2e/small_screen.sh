#!/usr/bin/env bash
# A screen smaller than the window (320 x 240): the centring formula would
# put the title bar and the menus above and left of it; the frame's corner
# must stay on the screen, with or without a window manager.
set -euo pipefail

wm=${3:-none}
name=small_screen_$wm
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
session_args porteno shots -- "$@"

start_x 320x240
if [ "$wm" = openbox ]; then start_openbox; fi

start_porteno "$porteno"
left=0 right=0 top=0 bottom=0
if [ "$wm" = openbox ]; then
  retry extents_set "$win" || fail "openbox published no frame"
  read -r left right top bottom < <(frame_extents "$win")
fi
retry stays geometry "$win" || true
read -r x y _ _ < <(geometry "$win")
fx=$((x - left))
fy=$((y - top))
import -window root "$shots/${name}.png"
echo "$name: frame corner at $fx,$fy"
[ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ "$fx" -lt 320 ] && [ "$fy" -lt 240 ] ||
  fail "the frame's corner $fx,$fy is off the 320x240 screen"
kill -0 "$app_pid" || fail "the program ended"
echo "$name: the title bar and the menus are on the screen"
