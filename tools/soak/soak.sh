#!/usr/bin/env bash
# Plays the real program hard for a while under an X server of its own:
# random presses of every button anywhere on its windows, random keys, the
# menu commands by their access keys, minimize and restore, and whole solves
# planned from a screenshot. Samples the program's resident memory as it goes
# and reports what it saw: memory curve, actions, solves, and any crash or
# sanitizer report in the program's stderr. It measures; it asserts no timing.
#
#   tools/soak/soak.sh --program build/porteno --plan build/tests/e2e_game/plan_game \
#       [--minutes 10] [--sample 30] [--wm none|openbox] [--seed N] [--out DIR]
set -euo pipefail

minutes=10
sample=30
wm=none
seed=$RANDOM
program=""
plan=""
out=""
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) minutes=$2; shift 2 ;;
    --sample) sample=$2; shift 2 ;;
    --wm) wm=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    --plan) plan=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "soak: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -x "$program" ] || { echo "soak: --program must name the built porteno" >&2; exit 2; }
[ -x "$plan" ] || { echo "soak: --plan must name the built plan_game" >&2; exit 2; }
case $wm in none|openbox) ;; *) echo "soak: --wm is none or openbox" >&2; exit 2 ;; esac
out=${out:-soak-$(date -u +%Y%m%dT%H%M%SZ)}
mkdir -p "$out"
out=$(cd "$out" && pwd)
# A folder used before keeps only this run: its reports and counts are this run's.
rm -f "$out"/{porteno.stdout,porteno.stderr,actions.log,rss.csv,heap.txt,heap.txt.new,report.txt,openbox.log}
RANDOM=$seed

# The X server and the scratch folder as the end-to-end tests have them.
name=soak
shots=$out
# shellcheck source=../../tests/e2e/x_session.sh
source "$(dirname "$0")/../../tests/e2e/x_session.sh"

log() { echo "soak: $*" | tee -a "$out/actions.log" >&2; }

# --- The X server, the window manager, the program -----------------------------
start_x 1280x800
if [ "$wm" = openbox ]; then start_openbox "$out/openbox.log"; fi

# The sanitizers' reports go to the program's stderr; a leak in the D-Bus
# library Qt loads is not ours. With the sanitizer's defaults RSS is a curve
# of the sanitizer itself: a 256 MB quarantine that takes minutes to fill,
# and a stack depot that keeps every distinct stack for good, where the fast
# unwinder, walking frame pointers that Qt's libraries lack, keeps finding
# new garbage stacks. A 16 MB quarantine still catches a use after a recent
# free; the unwinder that reads the unwind tables gives true stacks, whose
# number stops growing once each path has been taken.
supp="$(cd "$(dirname "$0")/../.." && pwd)/tests/lsan.supp"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:quarantine_size_mb=16:thread_local_quarantine_size_kb=256:fast_unwind_on_malloc=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$supp}

starts=0
crashes=0
closes=0
last_action=start
win=""
start_program() {
  starts=$((starts + 1))
  rm -f "$PORTENO_HEAP_REPORT"
  "$program" >>"$out/porteno.stdout" 2>>"$out/porteno.stderr" &
  app_pid=$!
  win=$(timeout 60 xdotool search --sync --limit 1 --name '^ポルテノ$' | head -n1) || true
  [ -n "$win" ] || { log "no main window after start $starts"; return 1; }
  sleep 0.5
}

# Sets mx my mw mh and the client area's origin cx cy.
place() {
  read -r mx my mw mh < <(geometry "$win" 2>/dev/null) || return 1
  [ -n "${mh:-}" ] || return 1
  cx=$mx
  cy=$((my + mh - 353))
}
dialog_id() { xdotool search --name '^たいへんよくできました$' 2>/dev/null | head -n1 || true; }

# --- Memory ---------------------------------------------------------------------
rss_kb() { awk '/^VmRSS:/{print $2}' "/proc/$app_pid/status" 2>/dev/null || echo 0; }
# The sanitizer build rewrites this file every second: bytes the program holds,
# the allocator's heap, its free bytes (quarantine and cached chunks
# included) and its bytes given back to the system. The normal build never
# writes it, and those columns stay empty.
export PORTENO_HEAP_REPORT=$out/heap.txt
rm -f "$PORTENO_HEAP_REPORT"
heap_kb() {
  awk '{ printf "%d,%d,%d,%d", $1 / 1024, $2 / 1024, $3 / 1024, $4 / 1024 }' "$PORTENO_HEAP_REPORT" 2>/dev/null || echo ",,,"
}
echo "seconds,rss_kb,actions,solves,start,live_kb,heap_kb,free_kb,unmapped_kb" >"$out/rss.csv"
t0=$(date +%s)
next_sample=$t0
take_sample() {
  local now
  now=$(date +%s)
  [ "$now" -ge "$next_sample" ] || return 0
  echo "$((now - t0)),$(rss_kb),$actions,$solves,$starts,$(heap_kb)" >>"$out/rss.csv"
  next_sample=$((now + sample))
}

# --- Actions --------------------------------------------------------------------
actions=0
solves=0
solve_attempts=0
declare -A done_count=()
count() { done_count[$1]=$((${done_count[$1]:-0} + 1)); actions=$((actions + 1)); last_action=$1; }

rand() { echo $((RANDOM % $1)); }  # 0..n-1
button() { local b=(1 1 1 2 3); echo "${b[$(rand 5)]}"; }

focus_main() {
  # Without a window manager the window gets the keyboard only when told to.
  if [ "$wm" = none ]; then xdotool windowfocus "$win" 2>/dev/null || true; else xdotool windowactivate "$win" 2>/dev/null || true; fi
}

random_press() {
  # Anywhere on and around the main window, the menu bar included.
  local x y
  x=$((mx - 20 + $(rand $((mw + 40)))))
  y=$((my - 20 + $(rand $((mh + 40)))))
  xdotool mousemove "$x" "$y" click "$(button)" 2>/dev/null || true
  count press
}

board_press() {
  # Inside the board, where most presses cut.
  xdotool mousemove $((cx + 8 + $(rand 330))) $((cy + 8 + $(rand 338))) click 1 2>/dev/null || true
  count board_press
}

random_key() {
  # Never x or Alt+F4: the quit command would end the soak.
  local keys=(Escape Return space Tab Up Down Left Right F10 Alt_L a s g o 1 KP_Enter BackSpace shift+Tab ctrl+a
              alt+o alt+a alt+s alt+ctrl+g F1 Menu)
  focus_main
  xdotool key --clearmodifiers "${keys[$(rand ${#keys[@]})]}" 2>/dev/null || true
  count key
}

menu_command() {
  focus_main
  case $(rand 4) in
    0) xdotool key --clearmodifiers alt+g; sleep 0.1; xdotool key s; count menu_start ;;
    1) xdotool key --clearmodifiers alt+o; sleep 0.1; xdotool key Return; count menu_numeric ;;
    2) xdotool key --clearmodifiers alt+a; count menu_about ;;
    3) xdotool key --clearmodifiers alt+g; sleep 0.1; xdotool key Escape; count menu_open_close ;;
  esac 2>/dev/null || true
}

minimize_restore() {
  xdotool windowminimize "$win" 2>/dev/null || true
  sleep 0.2
  xdotool windowmap "$win" 2>/dev/null || true
  xdotool windowactivate "$win" 2>/dev/null || true
  count minimize_restore
}

close_dialog() {
  # A press of any button on it; only a left one closes it.
  local d dx dy dw dh
  d=$(dialog_id)
  [ -n "$d" ] || return 0
  for _ in 1 2 3 4 5 6; do
    read -r dx dy dw dh < <(geometry "$d" 2>/dev/null) || return 0
    [ -n "${dh:-}" ] || return 0
    xdotool mousemove $((dx + $(rand "$dw"))) $((dy + $(rand "$dh"))) click "$(button)" 2>/dev/null || true
    count dialog_press
    sleep 0.1
    [ -n "$(dialog_id)" ] || return 0
  done
}

solve() {
  solve_attempts=$((solve_attempts + 1))
  focus_main
  # A menu a random key left open would take the keys below.
  xdotool key Escape Escape 2>/dev/null || true
  # The title picture hides on a press; a press on the board just cuts. Then
  # a fresh game to read off the screen.
  xdotool mousemove $((cx + 180)) $((cy + 180)) click 1 2>/dev/null || true
  xdotool key --clearmodifiers alt+g 2>/dev/null || true
  sleep 0.15
  xdotool key s 2>/dev/null || true
  count menu_start
  local ok=no
  for _ in $(seq 12); do
    sleep 0.25
    place || return 0
    client_shot "$work/client.png" 2>/dev/null &&
      "$plan" "$work/client.png" >"$work/presses.txt" 2>"$work/plan.log" && { ok=yes; break; }
  done
  if [ "$ok" != yes ]; then
    log "solve $solve_attempts: no plan ($(tail -n1 "$work/plan.log"))"
    return 0
  fi
  while read -r x y; do
    xdotool mousemove "$((cx + x))" "$((cy + y))" click 1 2>/dev/null || true
    count solve_press
  done <"$work/presses.txt"
  for _ in $(seq 40); do
    [ -n "$(dialog_id)" ] && break
    sleep 0.1
  done
  if [ -n "$(dialog_id)" ]; then
    solves=$((solves + 1))
    close_dialog
  else
    log "solve $solve_attempts: planned $(wc -l <"$work/presses.txt") presses, no dialog"
  fi
}

# --- The loop -------------------------------------------------------------------
log "seed $seed, $minutes min, window manager: $wm, program $program"
start_program || exit 1
deadline=$((t0 + minutes * 60))
while [ "$(date +%s)" -lt "$deadline" ]; do
  take_sample
  if ! kill -0 "$app_pid" 2>/dev/null; then
    status=0
    wait "$app_pid" || status=$?
    # Status 0 is a quit the player may ask for: the frame's close button
    # under a window manager. Anything else is a crash.
    if [ "$status" -eq 0 ]; then closes=$((closes + 1)); else crashes=$((crashes + 1)); fi
    log "the program ended with status $status after $actions actions (last: $last_action); restarting"
    start_program || break
  fi
  place || { sleep 0.2; continue; }
  if [ -n "$(dialog_id)" ]; then close_dialog; continue; fi
  r=$(rand 100)
  if [ "$r" -lt 30 ]; then random_press
  elif [ "$r" -lt 60 ]; then board_press
  elif [ "$r" -lt 75 ]; then random_key
  elif [ "$r" -lt 87 ]; then menu_command
  elif [ "$r" -lt 90 ]; then minimize_restore
  else solve
  fi
done
take_sample

# The end command, so that the leak checker has its say at exit.
ended=no
if kill -0 "$app_pid" 2>/dev/null; then
  close_dialog
  for _ in 1 2 3; do
    focus_main
    xdotool key --clearmodifiers alt+g 2>/dev/null || true
    sleep 0.3
    xdotool key x 2>/dev/null || true
    for _ in $(seq 40); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.25; done
    kill -0 "$app_pid" 2>/dev/null || break
    xdotool key Escape 2>/dev/null || true
  done
fi
exit_status=none
if ! kill -0 "$app_pid" 2>/dev/null; then
  exit_status=0
  wait "$app_pid" || exit_status=$?
  ended=yes
fi
app_pid=""

# --- Report ---------------------------------------------------------------------
reports=$(grep -cE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: ' "$out/porteno.stderr" 2>/dev/null || true)
{
  echo "soak: $minutes min under ${wm/none/no window manager}, seed $seed, program $program"
  [ ! -s "$PORTENO_HEAP_REPORT" ] || echo "soak: ASAN_OPTIONS=$ASAN_OPTIONS"
  echo "soak: $actions actions, $solves solves of $solve_attempts attempts, $starts start(s)," \
    "$closes closed by the player (status 0), $crashes crash(es)"
  echo -n "soak: actions by kind:"
  for k in "${!done_count[@]}"; do echo -n " $k=${done_count[$k]}"; done
  echo
  echo "soak: memory (seconds, RSS, live heap, allocator's heap and its free part, actions, solves, start):"
  awk -F, 'NR > 1 {
             heap = $6 == "" ? "" : sprintf("  live %7d kB  heap %8d kB  free %8d kB", $6, $7, $8)
             printf "  %6d s  RSS %8d kB%s %7d actions %5d solves  start %d\n", $1, $2, heap, $3, $4, $5 }' "$out/rss.csv"
  # Trends by least squares over the last start's samples after its first
  # minute, when the caches of fonts and pictures are filled.
  awk -F, 'NR > 1 { start = $5; t[NR] = $1; s[NR] = $5; rss[NR] = $2; live[NR] = $6; n = NR }
           function slope(v, empty,   i, k, st, sv, stt, stv, x) {
             k = 0; st = sv = stt = stv = 0
             for (i = 2; i <= n; i++) {
               if (s[i] != start || t[i] - t0 < 60 || (empty && v[i] == "")) continue
               x = t[i] / 60; k++; st += x; sv += v[i]; stt += x * x; stv += x * v[i]
             }
             if (k < 3 || k * stt == st * st) return "n/a"
             return sprintf("%+.1f kB/min over %d samples", (k * stv - st * sv) / (k * stt - st * st), k)
           }
           END {
             for (i = 2; i <= n; i++) if (s[i] == start) { t0 = t[i]; break }
             first = 0
             for (i = 2; i <= n; i++) if (s[i] == start) { if (!first && t[i] - t0 >= 60) first = i; last = i }
             if (!first) exit
             for (i = first; i <= last; i++) { if (rss[i] > peak) peak = rss[i]; if (live[i] > lpeak) lpeak = live[i] }
             printf "soak: after the first minute: RSS %d kB at %d s, %d kB at %d s, peak %d kB; trend %s\n",
                    rss[first], t[first], rss[last], t[last], peak, slope(rss, 0)
             if (live[last] != "")
               printf "soak: after the first minute: live heap %d kB at %d s, %d kB at %d s, peak %d kB; trend %s\n",
                      live[first], t[first], live[last], t[last], lpeak, slope(live, 1)
           }' "$out/rss.csv"
  # The sanitizer build's own statistics, printed every minute: what of RSS is its stack depot.
  grep -E '^Stats: StackDepot:' "$out/porteno.stderr" 2>/dev/null | sed -n '1s/^Stats: /soak: first minute: /p; $s/^Stats: /soak: last minute: /p' || true
  echo "soak: quit by the menu: $ended (exit status $exit_status)"
  echo "soak: sanitizer reports in stderr: ${reports:-0}"
  grep -E 'ERROR: |runtime error:|SUMMARY: ' "$out/porteno.stderr" 2>/dev/null | head -n 20 || true
  echo "soak: files in $out (rss.csv, heap.txt, porteno.stderr, actions.log)"
} | tee "$out/report.txt"
