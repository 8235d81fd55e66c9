#!/usr/bin/env bash
# The program natively on Wayland, in a headless weston of the test's own: it starts, maps its
# window with the desktop file's app id, logs no warning, and ends with exit code 0 on SIGTERM;
# then the congratulations dialog opens modal there and closes on a click.
set -euo pipefail

porteno=$1
app_id=$2
shots=$3
dialog_test=$4
mkdir -p "$shots"
work=$(mktemp -d)
weston_pid=""
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$weston_pid" ]; then kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; fi
  cp "$work"/*.log "$shots/" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "wayland_test: FAIL: $*" >&2; exit 1; }

# A private runtime folder and a socket name of our own: runs side by side never meet.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=porteno-test-$$
# Pixman draws real pixels, and --debug lets weston-screenshooter take a picture for a look.
weston --backend=headless-backend.so --use-pixman --debug --socket="$socket" --idle-time=0 --width=1024 --height=768 \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || fail "weston did not start: $(cat "$work/weston.log")"
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston made no socket"

failures=0
run_once() {  # SIGNAL
  env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    "$porteno" >"$work/porteno.log" 2>"$work/wayland.log" &
  app_pid=$!
  # Mapped: the toplevel has its app id, the compositor configured it, and a buffer was attached.
  local mapped=no
  for _ in $(seq 120); do
    if grep -q "set_app_id(\"$app_id\")" "$work/wayland.log" && grep -q 'xdg_toplevel@[0-9]*\.configure(' "$work/wayland.log" &&
      grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$work/wayland.log"; then
      mapped=yes
      break
    fi
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.25
  done
  if [ "$mapped" = yes ]; then echo "wayland_test: ok: window mapped with app id $app_id"; else
    echo "wayland_test: FAIL: no mapped window with app id $app_id" >&2
    failures=$((failures + 1))
  fi
  grep -q 'xdg_toplevel@[0-9]*\.set_title("ポルテノ")' "$work/wayland.log" ||
    { echo "wayland_test: FAIL: no title ポルテノ" >&2; failures=$((failures + 1)); }
  sleep 1
  if [ "$1" = TERM ] && command -v weston-screenshooter >/dev/null; then
    (cd "$work" && WAYLAND_DISPLAY="$socket" timeout 10 weston-screenshooter >/dev/null 2>&1 &&
      mv wayland-screenshot-*.png "$shots/wayland_window.png") || true
  fi
  kill "-$1" "$app_pid"
  local rc=0
  wait "$app_pid" || rc=$?
  app_pid=""
  if [ "$rc" = 0 ]; then echo "wayland_test: ok: exit code 0 on SIG$1"; else
    echo "wayland_test: FAIL: exit code $rc on SIG$1" >&2
    failures=$((failures + 1))
  fi
  # Protocol lines start with a time stamp in brackets; anything else is the program speaking.
  local said
  said=$(grep -v -e '^\[' "$work/wayland.log" "$work/porteno.log" || true)
  if [ -z "$said" ]; then echo "wayland_test: ok: no warning logged"; else
    echo "wayland_test: FAIL: the program logged: $said" >&2
    failures=$((failures + 1))
  fi
}
run_once TERM
run_once INT

# Bounded well inside ctest's limit, so that a dialog that never opens or never closes is a
# failure that says so, not a hang.
dialog_limit=60
rc=0
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland timeout -k 5 "$dialog_limit" "$dialog_test" \
  >"$work/dialog.log" 2>&1 || rc=$?
if [ "$rc" = 0 ]; then
  echo "wayland_test: ok: the dialog opens modal and closes on a click"
elif [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
  echo "wayland_test: FAIL: the dialog test did not end within $dialog_limit s: $(tail -n 20 "$work/dialog.log")" >&2
  failures=$((failures + 1))
else
  echo "wayland_test: FAIL: the dialog test (exit code $rc): $(cat "$work/dialog.log")" >&2
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || fail "$failures checks failed"
echo "wayland_test: all checks passed"
