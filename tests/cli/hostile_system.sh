#!/usr/bin/env bash
# The real program on a system that refuses it things: a full disk and a file-size limit under
# the settings file, closed standard streams, no HOME. The game must go on with its settings
# file as it was, say a failed save once, and end on SIGTERM.
set -euo pipefail

name=hostile_system
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
session_args porteno shots -- "$@"

# shellcheck source=game_cases.sh
source "$(dirname "$0")/game_cases.sh"
skip_case() { echo "$name: skipped: $*"; }

good=$'[General]\nmarks=true\n'

# refused_save WHAT FILE WHY: M turns the marks off, then on; each press is seen handled on the
# board (the marks go, then come back) before the file is looked at. The file stays as it was,
# and one line says WHY. After each press, since a failed save that had replaced the file would
# have freed its space for the next.
as_it_was() {
  [ "$(cat "$2" 2>&1)" = "${good%$'\n'}" ] || fail_case "$1: the file is now: '$(cat "$2" 2>&1)'"
  [ -z "$(find "$(dirname "$2")" -mindepth 1 ! -name "$(basename "$2")" ! -name filler)" ] ||
    fail_case "$1: the save left files behind: $(ls -A "$(dirname "$2")")"
}
refused_save() {
  local what=$1 file=$2 why=$3
  client_area "$win"
  retry stays client_digest || fail_case "$what: the window never finished painting"
  marked=$(client_digest)
  press m || { fail_case "$what: M could not be pressed (the game ended?)"; return; }
  retry eval '[ "$(client_digest)" != "$marked" ]' || fail_case "$what: M did not turn the marks off"
  as_it_was "$what, marks off" "$file"
  press m || { fail_case "$what: M could not be pressed again (the game ended?)"; return; }
  retry eval '[ "$(client_digest)" = "$marked" ]' || fail_case "$what: M did not turn the marks on again"
  as_it_was "$what, marks on again" "$file"
  kill -0 "$app_pid" 2>/dev/null || { fail_case "$what: the game ended"; return; }
  said "^porteno: cannot save the colour marks in '.*porteno.conf' ($why): the choice lasts until the game ends\$" ||
    fail_case "$what: expected one line saying '$why': $(cat "$work/porteno.log")"
  [ "$(grep -c '^porteno:' "$work/porteno.log" || true)" = 1 ] || fail_case "$what: more than one line: $(cat "$work/porteno.log")"
}

start_x 1024x768

# --- A full disk: a 64 KiB tmpfs, filled, in a mount namespace of the program's own ------------
before=$failures
mkdir -p "$work/full"
if ! why=$(unshare -m sh -c 'mount -t tmpfs -o size=64k porteno-test "$1"' sh "$work/full" 2>&1); then
  skip_case "a full disk: no private mount namespace with a tmpfs here (${why:-unshare -m failed}); needs root"
else
  # The namespace is the program's: its files are seen through /proc/PID/root.
  XDG_CONFIG_HOME=$work/full unshare -m sh -c '
    mount -t tmpfs -o size=64k porteno-test "$1" && mkdir "$1/porteno" && printf "%s" "$2" >"$1/porteno/porteno.conf" &&
      { cat /dev/zero >"$1/porteno/filler" 2>/dev/null; true; } && exec "$3"' sh "$work/full" "$good" "$porteno" \
    >"$work/porteno.log" 2>&1 &
  app_pid=$!
  if started "a full disk"; then
    conf=/proc/$app_pid/root$work/full/porteno/porteno.conf
    [ "$(stat -f -c %a "/proc/$app_pid/root$work/full")" = 0 ] ||
      fail_case "a full disk: the tmpfs is not full: $(stat -f "/proc/$app_pid/root$work/full")"
    refused_save "a full disk" "$conf" 'No space left on device'
    ends_on_sigterm "a full disk"
    ok "$before" "a full disk: the settings file stays as it was, the game goes on, one line says why"
  fi
fi

# --- A file-size limit below the file's size: the save fails, SIGXFSZ does not end the game -----
# The log is a pipe, which the limit does not touch.
before=$failures
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME/porteno"
printf '%s' "$good" >"$XDG_CONFIG_HOME/porteno/porteno.conf"
(ulimit -f 0; exec "$porteno") 2> >(exec cat >"$work/porteno.log") &
app_pid=$!
if started "a file-size limit"; then
  refused_save "a file-size limit" "$XDG_CONFIG_HOME/porteno/porteno.conf" 'File too large'
  ends_on_sigterm "a file-size limit"
  ok "$before" "a file-size limit: no SIGXFSZ, the settings file stays as it was, one line says why"
fi

# --- Closed standard streams: the game still starts, with a line to say (a garbled file) ---------
# That line would otherwise go to the signal socket or the X connection; on a pipe whose reader
# has gone it would end the game by SIGPIPE.
# A FIFO opened both ways, then for writing, then no longer for reading: a pipe with no reader.
mkfifo "$work/unread"
exec {both}<>"$work/unread"
exec {unread}>"$work/unread"
exec {both}>&-
for closed in '>&- 2>&-' '<&- >&- 2>&-' '2>(a pipe no one reads)'; do
  before=$failures
  printf '\0junk' >"$XDG_CONFIG_HOME/porteno/porteno.conf"
  case $closed in
    '>&- 2>&-') "$porteno" >&- 2>&- & ;;
    '<&- >&- 2>&-') "$porteno" <&- >&- 2>&- & ;;
    *) "$porteno" 2>&"$unread" & ;;
  esac
  app_pid=$!
  if started "porteno $closed"; then
    press m || fail_case "porteno $closed: M could not be pressed"
    keys_handled || fail_case "porteno $closed: the keys were not handled"
    retry eval 'grep -qx "marks=true" "$XDG_CONFIG_HOME/porteno/porteno.conf"' ||
      fail_case "porteno $closed: M did not save: $(cat -v "$XDG_CONFIG_HOME/porteno/porteno.conf")"
    ends_on_sigterm "porteno $closed"
    ok "$before" "porteno $closed: the window comes, keys work, M saves, SIGTERM ends it"
  fi
done

# --- No HOME: the home folder is the user's entry in the password database ----------------------
# Run as nobody, whose entry names a folder that is not there: the save fails and names it; with
# Qt's home path it would have gone to //.config. As root, HOME unset would be root's own file.
before=$failures
nobody_home=$(getent passwd nobody | cut -d: -f6 || true)
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null || [ -z "$nobody_home" ] || [ -e "$nobody_home" ]; then
  skip_case "no HOME: needs root, setpriv and a user nobody whose home folder is not there"
else
  env -u HOME -u XDG_CONFIG_HOME setpriv --reuid=nobody --regid=nogroup --clear-groups "$porteno" \
    2> >(exec cat >"$work/porteno.log") &
  app_pid=$!
  if started "no HOME"; then
    press m || fail_case "no HOME: M could not be pressed"
    keys_handled || fail_case "no HOME: the keys were not handled"
    retry said "^porteno: cannot save the colour marks in '$nobody_home/.config/porteno/porteno.conf' (cannot make the folder '$nobody_home/.config/porteno')" ||
      fail_case "no HOME: expected a line naming $nobody_home: $(cat "$work/porteno.log")"
    [ ! -e /.config/porteno ] || fail_case "no HOME: a folder /.config/porteno was made"
    ends_on_sigterm "no HOME"
    ok "$before" "no HOME: the settings file is looked for in the password database's home folder"
  fi
fi

[ "$failures" -eq 0 ] || fail "$failures cases failed"
echo "$name: all cases passed"
