#!/usr/bin/env bash
# The live-heap report the soak reads: written every second by the sanitizer
# build when asked for, one line of four whole numbers that add up; never
# written by the normal build. The program runs on the offscreen platform.
#
#   heap_report_test.sh PORTENO SANITIZED(0|1) SHOTS
set -euo pipefail

name=heap_report_test
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
session_args porteno sanitized shots -- "$@"

report=$work/heap.txt
QT_QPA_PLATFORM=offscreen PORTENO_HEAP_REPORT=$report "$porteno" >"$work/porteno.log" 2>&1 &
app_pid=$!

# The line: live bytes, the allocator's heap, its free bytes, its unmapped bytes.
well_formed() {
  [ -s "$report" ] || return 1
  read -r live heap free unmapped rest <"$report" || return 1
  [[ $live =~ ^[0-9]+$ && $heap =~ ^[0-9]+$ && $free =~ ^[0-9]+$ && $unmapped =~ ^[0-9]+$ && -z $rest ]]
}

if [ "$sanitized" = 1 ]; then
  retry well_formed || fail "no well-formed report in $report: '$(cat "$report" 2>/dev/null)'"
  # Started with a window, menus and pictures, the program holds far more than a few bytes,
  # and all it holds lies inside the allocator's heap.
  [ "$live" -gt 100000 ] || fail "live heap of $live bytes: not the program's own figure"
  [ "$live" -le "$heap" ] || fail "live heap $live bytes above the allocator's heap of $heap bytes"
  # It keeps writing: a removed report comes back.
  rm -f "$report"
  retry well_formed || fail "the report was not written again after it was removed"
  [ "$(wc -l <"$report")" -eq 1 ] || fail "more than one line: $(cat "$report")"
else
  sleep 3
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended early: $(cat "$work/porteno.log")"
  [ ! -e "$report" ] && [ ! -e "$report.new" ] || fail "the normal build wrote a heap report"
fi

kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM: $(tail -n 20 "$work/porteno.log")"
if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$work/porteno.log"; then
  fail "sanitizer report: $(grep -m3 -E 'ERROR: |runtime error:' "$work/porteno.log")"
fi
echo "$name: ok (sanitizer build: $sanitized)"
