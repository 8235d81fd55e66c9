#!/usr/bin/env bash
# `porteno --par`: the par alone on the first line, then one click a cut that, clicked in order,
# solve the layout at the last click and not before: in the core and in the real window. And the
# options it cannot read or combine, each refused with exit code 2 and a line naming it.
set -euo pipefail

name=par_cli
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
session_args porteno replay shots -- "$@"

failures=0
fail_case() { echo "par_cli: FAIL: $*" >&2; failures=$((failures + 1)); }
ok() { echo "par_cli: ok: $*"; }

par_of() {  # OUT ARGS...: porteno's --par output for ARGS in OUT, no display at all
  local out=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 120 "$porteno" "$@" --par >"$out" 2>"$work/err"
}

# Seeds whose pars the solver's own tests hold to brute force and to the core.
for pair in 165:2 1820:2 26:3 0:4 20:5 2:6 15:6; do
  seed=${pair%:*} par=${pair#*:}
  if ! par_of "$work/par.txt" --seed "$seed"; then
    fail_case "--seed $seed --par failed: $(cat "$work/err")"
  elif [ -s "$work/err" ]; then
    fail_case "--seed $seed --par wrote to stderr: $(cat "$work/err")"
  elif [ "$(head -n1 "$work/par.txt")" != "$par" ]; then
    fail_case "--seed $seed: par $(head -n1 "$work/par.txt"), expected $par"
  elif [ "$(wc -l <"$work/par.txt")" != $((par + 1)) ] || grep -Evq '^[0-9]+( [0-9]+)?$' "$work/par.txt"; then
    fail_case "--seed $seed: not the par then one 'X Y' a cut: $(head -c 200 "$work/par.txt")"
  elif ! "$replay" "$seed" <"$work/par.txt" >"$work/replay.txt" 2>&1; then
    fail_case "--seed $seed: the clicks do not solve it at the last: $(cat "$work/replay.txt")"
  else
    ok "--seed $seed --par: $par, solved at the last click"
  fi
done

# The same layout by every name: the day's number, and leading zeros.
same() {  # WHAT ARGS-A... -- ARGS-B...
  local what=$1 a=() b=()
  shift
  while [ "$1" != -- ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  if ! par_of "$work/a.txt" "${a[@]}" || ! par_of "$work/b.txt" "${b[@]}"; then
    fail_case "$what: $(cat "$work/err")"
  elif ! cmp -s "$work/a.txt" "$work/b.txt"; then
    fail_case "$what: ${a[*]} and ${b[*]} differ"
  else
    ok "$what"
  fi
}
same "--day D is layout YYYYMMDD" --day 2027-01-01 -- --seed 20270101
same "--day on a leap day" --day 2028-02-29 -- --seed 20280229
same "leading zeros" --seed 000000000000000000000005 -- --seed 5
if par_of "$work/day.txt" --day 2027-01-01 && "$replay" 20270101 <"$work/day.txt" >"$work/replay.txt" 2>&1; then
  ok "--day's clicks solve the day's layout"
else
  fail_case "--day's clicks: $(cat "$work/err" "$work/replay.txt" 2>/dev/null)"
fi
# Today by the local date, asked on either side of the call in case midnight falls between.
before=$(date +%F)
par_of "$work/daily.txt" --daily || fail_case "--daily --par: $(cat "$work/err")"
after=$(date +%F)
par_of "$work/a.txt" --day "$before"
par_of "$work/b.txt" --day "$after"
if cmp -s "$work/daily.txt" "$work/a.txt" || cmp -s "$work/daily.txt" "$work/b.txt"; then
  ok "--daily is today's --day"
else
  fail_case "--daily --par is not --day $before's (or $after's)"
fi

refused() {  # WHAT STDERR-REGEX ARGS...
  local what=$1 want=$2 rc=0
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$porteno" "$@" >"$work/out" 2>"$work/err" || rc=$?
  grep -v -e '^QStandardPaths:' "$work/err" >"$work/err.ours" || true
  if [ "$rc" != 2 ]; then
    fail_case "$what: exit code $rc, expected 2"
  elif [ -s "$work/out" ]; then
    fail_case "$what: wrote to stdout: $(head -c 200 "$work/out")"
  elif [ "$(wc -l <"$work/err.ours")" != 1 ] || ! grep -Eq -- "$want" "$work/err.ours"; then
    fail_case "$what: stderr '$(cat "$work/err.ours")' does not match '$want'"
  else
    ok "$what"
  fi
}
refused "--par alone" "^porteno: --par needs a layout: give --seed N, --day YYYY-MM-DD or --daily" --par
refused "--par with only --marks" "^porteno: --par needs a layout" --marks --par
refused "--seed with --day" "^porteno: --seed and --day each name a layout; give one of them\$" \
  --seed 4 --day 2027-01-01 --par
refused "--seed with --day, no --par" "^porteno: --seed and --day each name a layout" --day 2027-01-01 --seed 4
refused "--seed with --daily" "^porteno: --seed and --daily each name a layout" --seed 4 --daily
refused "--day with --daily" "^porteno: --day and --daily each name a day" --daily --day 2027-01-01
refused "no such day" "^porteno: the day must be a date written YYYY-MM-DD, .*not '2027-02-29'\$" --day 2027-02-29 --par
refused "month 13" "not '2027-13-01'\$" --day 2027-13-01
refused "not a date" "not 'tomorrow'\$" --day tomorrow --par
refused "a date without its zeros" "not '2027-1-1'\$" --day 2027-1-1 --par
refused "a date with a sign" "not '\+2027-01-01'\$" --day=+2027-01-01 --par
refused "a seed of letters" "^porteno: the seed must be a whole number from 0 to 18446744073709551615, not 'abc'\$" \
  --seed abc --par
refused "a negative seed" "not '-5'\$" --seed=-5 --par
refused "a seed too large" "not '18446744073709551616'\$" --seed 18446744073709551616 --par
refused "--day without a value" "^porteno: missing value after '--day'" --day

# A par that cannot be written is said, with a non-zero exit.
rc=0
env -u DISPLAY timeout 60 "$porteno" --seed 5 --par >/dev/full 2>"$work/err" || rc=$?
if [ "$rc" = 1 ] && grep -q '^porteno: cannot write the par: ' "$work/err"; then
  ok "--par to a full disk"
else
  fail_case "--par to /dev/full: exit $rc, stderr '$(cat "$work/err")'"
fi

# In the real window the congratulations dialog comes at the last click: each earlier click is
# seen to cut the board before the check that no dialog came.
seed=26
par_of "$work/presses.txt" --seed "$seed"
par=$(head -n1 "$work/presses.txt")
printf '#!/bin/sh\nexec "%s" --seed %s\n' "$porteno" "$seed" >"$work/seeded"
chmod +x "$work/seeded"
start_x 1280x800
start_porteno "$work/seeded"
client_area "$win"
retry board_painted "$work/start.png" || fail "the board never painted"
n=0
while read -r x y; do
  n=$((n + 1))
  before=$(client_digest)
  xdotool mousemove --sync $((cx + x)) $((cy + y)) click 1
  if [ "$n" -lt "$par" ]; then
    changed() { [ "$(client_digest)" != "$before" ]; }
    retry changed || fail "click $n at $x $y did not cut"
    dialog_up && fail "the dialog came at click $n of $par"
  fi
done < <(tail -n +2 "$work/presses.txt")
find_dialog >/dev/null || fail "no dialog after the last of $par clicks"
ok "the window shows the congratulations after click $par of $par"

kill "$app_pid" && wait "$app_pid" 2>/dev/null || true
app_pid=""

# window_board ARGS...: a digest of the first board the real window shows when started with ARGS.
window_board() {
  printf '#!/bin/sh\nexec "%s"' "$porteno" >"$work/started"
  printf ' "%s"' "$@" >>"$work/started"
  chmod +x "$work/started"
  start_porteno "$work/started"
  client_area "$win"
  retry board_painted "$work/board.png" || fail "the board never painted for $*"
  retry stays client_digest >/dev/null || fail "the board never settled for $*"
  client_digest
  kill "$app_pid" && wait "$app_pid" 2>/dev/null || true
  app_pid=""
}
day=$(window_board --day 2027-01-01)
[ "$day" = "$(window_board --seed 20270101)" ] || fail "--day 2027-01-01 and --seed 20270101 show different boards"
[ "$day" != "$(window_board --seed 20270102)" ] || fail "the next day's board is the same"
ok "--day D and --seed YYYYMMDD show the same board in the window"
# The desktop entry's action starts today's board.
exec_line=$(awk '/^\[Desktop Action daily\]/{a=1} a && /^Exec=/{print; exit}' "$(dirname "$0")/../../data/io.github.porteno.Porteno.desktop")
[ "$exec_line" = "Exec=porteno --daily" ] || fail "the desktop entry's daily action runs '$exec_line'"
before=$(date +%F)
daily=$(window_board --daily)
after=$(date +%F)
if [ "$daily" = "$(window_board --day "$before")" ] || [ "$daily" = "$(window_board --day "$after")" ]; then
  ok "--daily shows today's board in the window"
else
  fail_case "--daily's board is not --day $before's"
fi

[ "$failures" -eq 0 ] || { echo "par_cli: $failures case(s) failed" >&2; exit 1; }
echo "par_cli: all cases passed"
