#!/usr/bin/env bash
# The game as a screen reader meets it: on its own X server and private
# D-Bus session with the AT-SPI bus, first the in-process event tests, then
# the real program's tree read through pyatspi, before and after a key cut.
set -euo pipefail

name=screen_reader
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
session_args porteno test_gui python shots -- "$@"

start_x 1280x800
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0
dbus-run-session -- bash "$(dirname "$0")/on_bus.sh" "$porteno" "$test_gui" "$python" "$shots" "$work" \
  >"$work/bus.log" 2>&1 || { cat "$work/bus.log" >&2; fail "see the log above"; }
cat "$work/bus.log"
