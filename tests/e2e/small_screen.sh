#!/usr/bin/env bash
# A screen smaller than the window (320 x 240): the centring formula would
# put the title bar and the menus above and left of it; the frame's corner
# must stay on the screen, with or without a window manager.
set -euo pipefail

porteno=$1
shots=$2
wm=${3:-none}
mkdir -p "$shots"
name=small_screen_$wm
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

start_x 320x240
wm_pid=""
stop_wm() { if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi; cleanup; }
trap stop_wm EXIT
if [ "$wm" = openbox ]; then
  openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  retry wm_up || fail "openbox did not start: $(cat "$work/openbox.log")"
fi

start_porteno "$porteno"
left=0 right=0 top=0 bottom=0
if [ "$wm" = openbox ]; then
  extents_set() { xprop -id "$win" _NET_FRAME_EXTENTS | grep -q '= '; }
  retry extents_set || fail "openbox published no frame"
  read -r left right top bottom < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
fi
sleep 0.5
read -r x y _ _ < <(geometry "$win")
fx=$((x - left))
fy=$((y - top))
import -window root "$shots/${name}.png"
echo "$name: frame corner at $fx,$fy"
[ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ "$fx" -lt 320 ] && [ "$fy" -lt 240 ] ||
  fail "the frame's corner $fx,$fy is off the 320x240 screen"
kill -0 "$app_pid" || fail "the program ended"
echo "$name: the title bar and the menus are on the screen"
