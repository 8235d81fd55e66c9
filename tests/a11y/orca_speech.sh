#!/usr/bin/env bash
# A whole game by keys alone with Orca, the real screen reader, listening:
# on an X server and a private D-Bus session of the test's own, Orca's speech
# is read from its debug log, and every key must be followed by the words a
# blind player needs. The speech of the game is kept in the shots folder.
set -euo pipefail

name=orca_speech
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
session_args porteno plan python shots -- "$@"

start_x 1280x800
# Orca, speech-dispatcher and dconf keep their settings and sockets under these.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dbus-run-session -- bash "$(dirname "$0")/orca_on_bus.sh" "$porteno" "$plan" "$python" "$shots" "$work" \
  >"$work/bus.log" 2>&1 || {
  grep -v '^dbus-daemon' "$work/bus.log" >&2
  fail "see the log above"
}
grep -v '^dbus-daemon' "$work/bus.log"
