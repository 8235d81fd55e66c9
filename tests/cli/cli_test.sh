#!/usr/bin/env bash
# The command line and the start-up checks: what each case prints, on which stream, and the exit
# code. Most cases need no display at all; the seed and the Japanese-face cases run the game.
set -euo pipefail

name=cli_test
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
session_args porteno version shots -- "$@"

failures=0
fail_case() { echo "cli_test: FAIL: $*" >&2; failures=$((failures + 1)); }

# case NAME RC STDOUT-REGEX STDERR-REGEX STDERR-LINES ENV... -- ARGS...
# A regex of EMPTY wants nothing at all; STDERR-LINES is the exact number of lines on stderr, or
# '-' for any.
matches() {  # REGEX FILE
  if [ "$1" = EMPTY ]; then [ ! -s "$2" ]; else grep -Eq -- "$1" "$2"; fi
}

run_case() {
  local what=$1 want_rc=$2 out_re=$3 err_re=$4 err_lines=$5
  shift 5
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  local rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${envs[@]}" timeout 20 "$porteno" "$@" \
    >"$work/out" 2>"$work/err" </dev/null || rc=$?
  # A sanitizer build may print its own report at exit; only our lines count.
  grep -v -e '^QStandardPaths:' "$work/err" >"$work/err.ours" || true
  if [ "$rc" != "$want_rc" ]; then
    fail_case "$what: exit code $rc, expected $want_rc (stderr: $(head -c 300 "$work/err"))"
  elif ! matches "$out_re" "$work/out"; then
    fail_case "$what: stdout does not match '$out_re': $(head -c 300 "$work/out")"
  elif ! matches "$err_re" "$work/err.ours"; then
    fail_case "$what: stderr does not match '$err_re': $(head -c 300 "$work/err")"
  elif [ "$err_lines" != "-" ] && [ "$(wc -l <"$work/err.ours")" != "$err_lines" ]; then
    fail_case "$what: $(wc -l <"$work/err.ours") lines on stderr, expected $err_lines: $(cat "$work/err.ours")"
  else
    echo "cli_test: ok: $what"
  fi
}

# No DISPLAY in any of these: --help and --version must not touch the platform.
run_case "--help" 0 'ポルテノ \(Porteno\)' EMPTY 0 -- --help
run_case "-h" 0 '^Usage: porteno \[--seed N\]' EMPTY 0 -- -h
run_case "--help names the options" 0 '--seed N' EMPTY 0 -- --help
run_case "--help names the shortcuts" 0 'Ctrl\+Q +quit' EMPTY 0 -- --help
run_case "--version" 0 "^porteno $version\$" EMPTY 0 -- --version
run_case "--version after a Qt option" 0 "^porteno $version\$" EMPTY 0 -- -platform offscreen --version
run_case "bad seed" 2 EMPTY "^porteno: the seed must be a whole number .*'12x'" 1 -- --seed 12x
run_case "negative seed" 2 EMPTY "not '-3'" 1 -- --seed=-3
run_case "seed too large" 2 EMPTY "not '18446744073709551616'" 1 -- --seed 18446744073709551616
run_case "seed without a value" 2 EMPTY "^porteno: missing value after '--seed'; try 'porteno --help'\$" 1 -- --seed
run_case "unknown option" 2 EMPTY "^porteno: unknown option 'frobnicate'; try 'porteno --help'\$" 1 -- --frobnicate
run_case "unknown short option" 2 EMPTY "^porteno: unknown option 'x'; try 'porteno --help'\$" 1 -- -x
run_case "stray argument" 2 EMPTY "^porteno: unexpected argument 'level2'; try 'porteno --help'\$" 1 -- level2
run_case "usage errors come before the display" 2 EMPTY "unknown option 'bogus'" 1 -- --bogus
run_case "no display" 1 EMPTY '^porteno: no display to connect to: neither DISPLAY nor WAYLAND_DISPLAY is set$' 1 --
run_case "unreachable X display" 1 EMPTY "^porteno: cannot open the display ':4097': .*could not connect to display" 1 \
  DISPLAY=:4097 --
run_case "unreachable Wayland display" 1 EMPTY "^porteno: cannot open the display 'porteno-none-$$'" - \
  WAYLAND_DISPLAY=porteno-none-$$ XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=wayland --
run_case "scale 0" 1 EMPTY '^porteno: unusable screen: scale 0, .*QT_SCALE_FACTOR' 1 QT_SCALE_FACTOR=0 -- -platform offscreen
run_case "scale nan" 1 EMPTY '^porteno: unusable screen: scale nan, .*QT_SCALE_FACTOR' 1 QT_SCALE_FACTOR=nan -- -platform offscreen
run_case "scale 1e-9" 1 EMPTY '^porteno: unusable screen: .*QT_SCALE_FACTOR' 1 QT_SCALE_FACTOR=1e-9 -- -platform offscreen

# --- The game itself: a display of our own -------------------------------------------------------
start_x 1024x768

# No Japanese face: one line naming the families and the packages, and the game goes on.
mkdir -p "$work/fonts-cache"
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>$work/fonts-cache</cachedir></fontconfig>
CONF
FONTCONFIG_FILE=$work/fonts.conf "$porteno" >"$work/porteno.log" 2>&1 &
app_pid=$!
if win=$(timeout 30 xdotool search --sync --limit 1 --name '^ポルテノ$'); then
  warn=$(grep -c '^porteno: no Japanese face found (tried .*IPAGothic.*): .*install fonts-ipafont-gothic or fonts-noto-cjk$' \
    "$work/porteno.log" || true)
  [ "$warn" = 1 ] && echo "cli_test: ok: no Japanese face: one line, and the window opens" ||
    fail_case "no Japanese face: expected one line, got: $(cat "$work/porteno.log")"
else
  fail_case "no Japanese face: no window"
fi
kill -TERM "$app_pid"
rc=0
wait "$app_pid" || rc=$?
app_pid=""
[ "$rc" = 0 ] && echo "cli_test: ok: SIGTERM ends the game with exit code 0" || fail_case "SIGTERM: exit code $rc"

# With the Japanese face there is no such line.
"$porteno" >"$work/porteno.log" 2>&1 &
app_pid=$!
timeout 30 xdotool search --sync --limit 1 --name '^ポルテノ$' >/dev/null || fail_case "no window"
kill -INT "$app_pid"
rc=0
wait "$app_pid" || rc=$?
app_pid=""
[ "$rc" = 0 ] || fail_case "SIGINT: exit code $rc"
grep -q 'no Japanese face' "$work/porteno.log" && fail_case "a Japanese face is installed, yet: $(cat "$work/porteno.log")"

# The same seed lays out the same board; another seed another one.
board() {  # SEED FILE
  "$porteno" --seed "$1" >"$work/porteno.log" 2>&1 &
  app_pid=$!
  win=$(timeout 30 xdotool search --sync --limit 1 --name '^ポルテノ$') || { fail_case "seed $1: no window"; return; }
  read -r wx wy ww wh < <(geometry "$win")
  local painted=no
  for _ in $(seq 120); do
    import -window root "$work/root.png"
    convert "$work/root.png" -crop "340x343+$wx+$((wy + wh - 353))" +repage "$2"
    if [ "$(convert "$2" -format '%[hex:p{6,6}]' info: | cut -c1-6)" = FFFF00 ]; then painted=yes; break; fi
    sleep 0.25
  done
  [ "$painted" = yes ] || fail_case "seed $1: the board never painted"
  kill -TERM "$app_pid"
  wait "$app_pid" || true
  app_pid=""
}
board 20261220 "$shots/seed_a1.png"
board 20261220 "$shots/seed_a2.png"
board 7 "$shots/seed_b.png"
same=$(compare -metric AE "$shots/seed_a1.png" "$shots/seed_a2.png" null: 2>&1 || true)
other=$(compare -metric AE "$shots/seed_a1.png" "$shots/seed_b.png" null: 2>&1 || true)
[ "$same" = 0 ] && echo "cli_test: ok: --seed repeats the board" || fail_case "same seed, $same pixels differ"
[ "$other" != 0 ] && echo "cli_test: ok: another seed, another board ($other pixels differ)" ||
  fail_case "seeds 20261220 and 7 gave the same board"

[ "$failures" -eq 0 ] || fail "$failures cases failed"
echo "cli_test: all cases passed"
