# Sourced after x_session.sh by the tests that run the real game case by case and count what
# failed: the settings file, the records file, a hostile system, the signals. Needs `name`.

failures=0
fail_case() { echo "$name: FAIL: $*" >&2; failures=$((failures + 1)); }
# ok BEFORE TEXT: TEXT, when no case failed since the count was BEFORE.
ok() { if [ "$failures" = "$1" ]; then echo "$name: ok: $2"; fi; }

# Read whole, a sparse 3 GiB file would take gigabytes; the game itself, sanitizer and all, needs far less.
rss_limit_kb=400000
peak_rss_kb() { awk '/VmHWM/{print $2}' "/proc/$app_pid/status"; }

# said PATTERN [N]: the game's log has exactly N lines (one by default) matching PATTERN.
said() { [ "$(grep -c -- "$1" "$work/porteno.log" || true)" = "${2:-1}" ]; }
press() { retry viewable "$win" && xdotool windowfocus --sync "$win" && xdotool key "$@"; }
# The title picture shown: every key pressed before F1 has been handled.
keys_handled() {
  press F1
  client_area "$win"
  retry title_shown "$work/title.png"
}

# started WHAT: the window of the game in `app_pid`, once mapped, in `win`; a game that shows
# none is one failed case, killed.
started() {
  if ! win=$(timeout 30 xdotool search --sync --limit 1 --pid "$app_pid" --name '^ポルテノ$') ||
    ! retry viewable "$win"; then
    fail_case "$1: no window ($(cat "/proc/$app_pid/wchan" 2>/dev/null || echo ended))"
    kill -KILL "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    return 1
  fi
}

# ends_on_signal SIGNAL WHAT: the signal ends the game with exit code 0 within ten seconds.
ends_on_signal() {
  if ! kill "-$1" "$app_pid" 2>/dev/null; then
    local rc=0
    wait "$app_pid" || rc=$?
    app_pid=""
    fail_case "$2: the game had already ended, with exit code $rc"
    return
  fi
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail_case "$2: still running ten seconds after SIG$1 ($(cat "/proc/$app_pid/wchan" 2>/dev/null || true))"
    kill -KILL "$app_pid"
  fi
  local rc=0
  wait "$app_pid" || rc=$?
  app_pid=""
  [ "$rc" = 0 ] || fail_case "$2: exit code $rc after SIG$1"
}
ends_on_sigterm() { ends_on_signal TERM "$1"; }

# put_in_place KIND FILE: what a hostile or unlucky user leaves where the game keeps FILE.
put_in_place() {
  case $1 in
    fifo) mkfifo "$2" ;;
    sparse) truncate -s 3G "$2" ;;
    folder) mkdir "$2" ;;
    *) fail "put_in_place: no such kind '$1'" ;;
  esac
}
