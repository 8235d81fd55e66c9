# shellcheck shell=bash
# Sourced after x_session.sh by the scripts that count failed checks and
# report them all at the end rather than stopping at the first.

failures=0
check() {  # what expected actual
  if [ "$2" = "$3" ]; then
    echo "$name: ok: $1 ($3)"
  else
    echo "$name: FAIL: $1: $3, expected $2" >&2
    failures=$((failures + 1))
  fi
}

# check_ended WHAT: the program ends within thirty seconds, with status 0.
check_ended() {
  local ended=no
  for _ in $(seq 120); do
    if ! kill -0 "$app_pid" 2>/dev/null; then ended=yes; break; fi
    sleep 0.25
  done
  check "program ended by $1" yes "$ended"
  if [ "$ended" = yes ]; then
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    check "exit status" 0 "$status"
  fi
}
