#!/usr/bin/env bash
# The whole program as a player meets it, under an X server of its own: time
# from exec to the mapped window, resident memory 2 s later, and CPU time per
# click over 50 left clicks on a 5 x 5 grid of the board. Prints medians.
#   usage: bench/whole_process.sh [PROGRAM] [STARTS=9] [CLICK_RUNS=3]
# A figure, not a test: the machine's load moves it, so compare runs made
# side by side rather than absolute numbers from different days.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/../build}
program=$(readlink -f "${1:-$build/porteno}")
starts=${2:-9}
click_runs=${3:-3}
probe=$build/bench/process_probe
[ -x "$program" ] || { echo "whole_process: no program at $program" >&2; exit 1; }
[ -x "$probe" ] || { echo "whole_process: build $probe first (make build)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "whole_process: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR

# The first start warms the disk cache and is not counted.
"$probe" --settle-ms 200 "$program" >/dev/null 2>&1 || true
for _ in $(seq "$starts"); do "$probe" "$program" 2>/dev/null >>"$work/starts"; done
# The board lies at x 10..345, y 30..370 of the window, below the menu bar.
# How many of the 50 clicks cut depends on the layout, and the clicks' CPU
# with it: run N plays the puzzle of seed N, so two builds meet the same boards.
for run in $(seq "$click_runs"); do
  "$probe" --clicks 50 --grid 10,30,345,370 "$program" --seed "$run" 2>/dev/null >>"$work/clicks"
done

median() {
  grep -o "$1=[0-9.]*" "$2" | cut -d= -f2 | sort -g | awk '{v[NR]=$1} END {
    if (NR == 0) { print "nan"; exit }
    print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf 'program          %s\n' "$program"
printf 'time to window   %s ms   (median of %d starts)\n' "$(median time_to_window_ms "$work/starts")" "$starts"
printf 'RSS after 2 s    %s MB\n' "$(awk -v kb="$(median rss_kb "$work/starts")" 'BEGIN { printf "%.1f", kb / 1024 }')"
printf 'CPU per click    %s ms   (median of %d runs of 50 clicks, seeds 1 to %d)\n' "$(median cpu_per_click_ms "$work/clicks")" "$click_runs" "$click_runs"
