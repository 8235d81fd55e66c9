#!/usr/bin/env bash
# The records file as a hostile or unlucky user leaves it, with the real program: a FIFO, a sparse
# 3 GiB file, a folder, junk or a garbled line in its place at start-up, and a config folder that
# cannot be written. The game must start at once, read nothing it should not, say so in one line,
# keep what it could read, replace the file at the next attempt (R), and end on SIGTERM.
set -euo pipefail

name=records_file
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
session_args porteno shots -- "$@"

# shellcheck source=game_cases.sh
source "$(dirname "$0")/game_cases.sh"

conf_dir=$XDG_CONFIG_HOME/porteno
records=$conf_dir/records

# The records file is a small regular file holding this line.
saved() { [ -f "$records" ] && [ ! -p "$records" ] && [ "$(stat -c %s "$records")" -lt 200 ] && grep -qx "$1" "$records"; }
# The program on layout 7, its window in `win`; nothing else is said to have gone wrong.
start_seven() {
  "$porteno" --seed 7 >"$work/porteno.log" 2>&1 &
  app_pid=$!
  started "$1"
}

start_x 1024x768

# case KIND REASON LINE: what is made in the file's place, the reason the line gives, and the
# line for layout 7 that R leaves in the file.
startup_case() {
  local kind=$1 reason=$2 line=$3 before=$failures
  rm -rf "$conf_dir"
  mkdir -p "$conf_dir"
  case $kind in
    fifo | sparse | folder) put_in_place "$kind" "$records" ;;
    junk) printf '\0\377porteno-records 1\nlayout 7 1 1' >"$records" ;;
    garbled-line) printf 'porteno-records 1\nlayout 7 4 5\nlayout seven 4 5\nlayout 8 1 0\n' >"$records" ;;
  esac
  start_seven "$kind" || return 0
  local rss
  rss=$(peak_rss_kb)
  [ "$rss" -lt "$rss_limit_kb" ] || fail_case "$kind at start-up: peak RSS $rss kB"
  retry said "^porteno: ignoring the records file '$records' ($reason): what could not be read starts afresh\$" ||
    fail_case "$kind at start-up: expected one line naming '$reason': $(cat "$work/porteno.log")"
  if [ "$kind" = folder ]; then
    # Nothing can replace a folder: the save fails, and says so once however often it is tried.
    press r r r
    keys_handled || fail_case "$kind: the keys were not handled"
    said "^porteno: cannot save the records in '$records'" ||
      fail_case "$kind: three failed saves, expected one line: $(cat "$work/porteno.log")"
  else
    press r
    retry saved "$line" || fail_case "$kind: R did not leave '$line' in the file ($(ls -l "$records"; head -c 200 "$records"))"
    [ -z "$(find "$conf_dir" -mindepth 1 ! -name records ! -name porteno.conf)" ] ||
      fail_case "$kind: the save left files behind: $(ls -A "$conf_dir")"
  fi
  [ "$(grep -c '^porteno:' "$work/porteno.log" || true)" -le 2 ] || fail_case "$kind: more lines: $(cat "$work/porteno.log")"
  ends_on_sigterm "$kind at start-up"
  ok "$before" "$kind at start-up: window at once, one line, replaced at the next attempt (peak RSS $rss kB)"
}
startup_case fifo 'not a regular file' 'layout 7 1 0'
startup_case sparse 'larger than 65536 bytes' 'layout 7 1 0'
startup_case folder 'not a regular file' ''
startup_case junk 'garbled' 'layout 7 1 0'
# The lines that could be read are kept: layout 7's attempts go on from 4, and layout 8 stays.
startup_case garbled-line 'a line garbled' 'layout 7 5 5'
saved 'layout 8 1 0' || fail_case "garbled line: the good line for layout 8 was lost ($(cat "$records"))"

# --- Nothing to read, nothing wrong: no line at all, and a dealt layout left uncut writes nothing ---
before=$failures
rm -rf "$conf_dir"
if start_seven "a fresh start"; then
  keys_handled || fail_case "a fresh start: F1 was not handled"
  [ ! -e "$records" ] || fail_case "a fresh start wrote the records before any attempt: $(cat "$records")"
  grep -q '^porteno:' "$work/porteno.log" && fail_case "a fresh start said: $(cat "$work/porteno.log")"
  ends_on_sigterm "a fresh start"
  ok "$before" "a fresh start says nothing and writes nothing until an attempt"
fi

[ "$failures" -eq 0 ] || fail "$failures cases failed"
echo "$name: all cases passed"
