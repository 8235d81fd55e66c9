#!/usr/bin/env bash
# The settings file as a hostile or unlucky user leaves it, with the real program: a FIFO, a
# sparse 3 GiB file, a folder or junk in its place, at start-up and while the game runs; a config
# folder that cannot be written; a relative XDG_CONFIG_HOME. The game must start (or go on) at
# once, read nothing it should not, say so in one line, and end on SIGTERM.
set -euo pipefail

name=settings_file
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
session_args porteno shots -- "$@"

# shellcheck source=game_cases.sh
source "$(dirname "$0")/game_cases.sh"

conf_dir=$XDG_CONFIG_HOME/porteno
conf=$conf_dir/porteno.conf

saved() { [ -f "$conf" ] && [ ! -p "$conf" ] && [ "$(stat -c %s "$conf")" -lt 64 ] && grep -qx "marks=$1" "$conf"; }

start_x 1024x768

# --- At start-up: the window comes, the marks are off, one line says why ---------------------------
# case KIND REASON: what is made in the file's place, and the reason the line gives.
startup_case() {
  local kind=$1 reason=$2 before=$failures
  rm -rf "$conf_dir"
  mkdir -p "$conf_dir"
  case $kind in
    fifo | sparse | folder) put_in_place "$kind" "$conf" ;;
    junk) printf '\0\377[[[marks=true' >"$conf" ;;
  esac
  "$porteno" >"$work/porteno.log" 2>&1 &
  app_pid=$!
  started "$kind at start-up" || return 0
  local rss
  rss=$(peak_rss_kb)
  [ "$rss" -lt "$rss_limit_kb" ] || fail_case "$kind at start-up: peak RSS $rss kB"
  retry said "^porteno: ignoring the settings file '$conf' ($reason): the colour marks start off\$" ||
    fail_case "$kind at start-up: expected one line naming '$reason': $(cat "$work/porteno.log")"
  if [ "$kind" = folder ]; then
    # Nothing can replace a folder: the save fails, and says so.
    press m
    retry said "^porteno: cannot save the colour marks in '$conf'" ||
      fail_case "$kind: a failed save said nothing: $(cat "$work/porteno.log")"
  else
    # Off at the start, so M turns them on, and the file is replaced by a good one.
    press m
    retry saved true || fail_case "$kind at start-up: M did not save the marks on ($(ls -l "$conf"))"
  fi
  ends_on_sigterm "$kind at start-up"
  ok "$before" "$kind at start-up: window at once, marks off, one line (peak RSS $rss kB)"
}
startup_case fifo 'not a regular file'
startup_case sparse 'larger than 65536 bytes'
startup_case folder 'not a regular file'
startup_case junk 'garbled'

# --- While the game runs: M replaces whatever was put in the file's place -------------------------
before=$failures
rm -rf "$conf_dir"
start_porteno "$porteno"
press m
retry saved true || fail_case "M did not save the marks on"
rm -f "$conf"
mkfifo "$conf"
press m
retry saved false || fail_case "a FIFO put in place while running: M did not replace it ($(ls -l "$conf"))"
rm -f "$conf"
truncate -s 3G "$conf"
press m
retry saved true || fail_case "a 3 GiB file put in place while running: M did not replace it ($(ls -l "$conf"))"
rss=$(peak_rss_kb)
[ "$rss" -lt "$rss_limit_kb" ] || fail_case "a 3 GiB file while running: peak RSS $rss kB"
[ -z "$(find "$conf_dir" -mindepth 1 ! -name porteno.conf)" ] ||
  fail_case "the saves left files behind: $(ls -A "$conf_dir")"
grep -q '^porteno:' "$work/porteno.log" && fail_case "while running, saves that worked said: $(cat "$work/porteno.log")"
ends_on_sigterm "a FIFO and a huge file while running"
ok "$before" "a FIFO and a 3 GiB file put in place while running are replaced at the next M (peak RSS $rss kB)"

# --- A config folder that cannot be written: said once, and M still works for the run -------------
before=$failures
mkdir -p "$work/blocked"
echo 'a file, not a folder' >"$work/blocked/porteno"
XDG_CONFIG_HOME=$work/blocked start_porteno "$porteno"
press m m m
keys_handled || fail_case "the keys after M were not handled"
said "^porteno: cannot save the colour marks in '$work/blocked/porteno/porteno.conf' (cannot make the folder '$work/blocked/porteno'): the choice lasts until the game ends\$" 1 ||
  fail_case "a failed save, three times: expected one line, got: $(cat "$work/porteno.log")"
[ "$(grep -c '^porteno:' "$work/porteno.log" || true)" = 1 ] || fail_case "more than one line: $(cat "$work/porteno.log")"
ends_on_sigterm "a failed save"
ok "$before" "a save that fails three times says so once"

# --- --marks: the marks from the first start on, kept for later starts -----------------------------
# start_seeded ARGS...: the program on one fixed puzzle, its window in `win` and its place read.
start_seeded() {
  "$porteno" --seed 7 "$@" >"$work/porteno.log" 2>&1 &
  app_pid=$!
  win=$(timeout 30 xdotool search --sync --limit 1 --name '^ポルテノ$') || fail "no window named ポルテノ"
  retry viewable "$win" || fail "the window never mapped"
  client_area "$win"
}
same_as() { [ "$(client_digest)" = "$1" ]; }
before=$failures
rm -rf "$conf_dir"
start_seeded
retry stays client_digest || fail_case "the plain start never finished painting"
plain=$(client_digest)
press m
retry saved true || fail_case "M did not save the marks on"
retry eval '[ "$(client_digest)" != "$plain" ] && stays client_digest' || fail_case "M drew no marks"
marked=$(client_digest)
ends_on_sigterm "M on a fixed puzzle"
rm -rf "$conf_dir"
start_seeded --marks
retry same_as "$marked" || fail_case "--marks on a first start: not the window M gives"
saved true || fail_case "--marks did not keep the marks on ($(cat "$conf" 2>&1))"
ends_on_sigterm "--marks"
# As the launcher's entry starts it again and again: --marks turns them on, never off.
start_seeded --marks
retry same_as "$marked" || fail_case "a second start with --marks: not the window M gives"
saved true || fail_case "a second start with --marks: the file says $(cat "$conf" 2>&1)"
ends_on_sigterm "a second --marks"
start_seeded
retry same_as "$marked" || fail_case "the start after --marks: no marks"
press m
retry saved false || fail_case "M after --marks did not turn them off"
retry same_as "$plain" || fail_case "M after --marks: not the plain window"
ends_on_sigterm "M after --marks"
grep -q '^porteno:' "$work/porteno.log" && fail_case "--marks said: $(cat "$work/porteno.log")"
ok "$before" "--marks starts with the marks M gives and keeps them; M turns them off"

# --- A relative XDG_CONFIG_HOME is ignored: the file goes to ~/.config --------------------------------
before=$failures
mkdir -p "$work/cwd" "$work/home"
cd "$work/cwd"
XDG_CONFIG_HOME=relcfg HOME=$work/home start_porteno "$porteno"
press m
conf=$work/home/.config/porteno/porteno.conf
retry saved true || fail_case "relative XDG_CONFIG_HOME: no file in ~/.config ($(find "$work/cwd" "$work/home" 2>&1 | head))"
[ ! -e "$work/cwd/relcfg" ] || fail_case "relative XDG_CONFIG_HOME: a file was written under the current folder"
ends_on_sigterm "relative XDG_CONFIG_HOME"
cd /
ok "$before" "a relative XDG_CONFIG_HOME falls back to ~/.config"

[ "$failures" -eq 0 ] || fail "$failures cases failed"
echo "$name: all cases passed"
