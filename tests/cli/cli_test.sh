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
run_case "unknown option" 2 EMPTY "^porteno: unknown option '--frobnicate'; try 'porteno --help'\$" 1 -- --frobnicate
run_case "unknown short option" 2 EMPTY "^porteno: unknown option '-x'; try 'porteno --help'\$" 1 -- -x
run_case "unknown option with a value" 2 EMPTY "^porteno: unknown option '--frobnicate'; try" 1 -- --frobnicate=3
run_case "unknown single-dash word" 2 EMPTY "^porteno: unknown option '-frob'; try" 1 -- -frob
run_case "stray argument" 2 EMPTY "^porteno: unexpected argument 'level2'; try 'porteno --help'\$" 1 -- level2
run_case "usage errors come before the display" 2 EMPTY "unknown option '--bogus'" 1 -- --bogus
# Output that cannot be written is an error, said on stderr: a full disk, a file-size limit, a
# closed stdout. (ulimit -f counts in kB: the help is longer than one, its one line of error shorter.)
lost_output() {  # WHAT REDIRECTION REASON-REGEX ARG
  local what=$1 how=$2 why=$3 arg=$4 rc=0
  case $how in
    full) env -u DISPLAY "$porteno" "$arg" >/dev/full 2>"$work/err" || rc=$? ;;
    limit) (ulimit -f 1; exec env -u DISPLAY "$porteno" "$arg" >"$work/out" 2>"$work/err") || rc=$? ;;
    closed) env -u DISPLAY "$porteno" "$arg" >&- 2>"$work/err" || rc=$? ;;
  esac
  if [ "$rc" = 1 ] && grep -Eq "^porteno: cannot write the ${arg#--}: $why\$" "$work/err" &&
    [ "$(wc -l <"$work/err")" = 1 ]; then
    echo "cli_test: ok: $what"
  else
    fail_case "$what: exit code $rc, stderr: $(head -c 300 "$work/err")"
  fi
}
lost_output "--help to a full disk" full 'No space left on device' --help
lost_output "--version to a full disk" full 'No space left on device' --version
lost_output "--help over a file-size limit" limit 'File too large' --help
lost_output "--version with stdout closed" closed 'Bad file descriptor' --version
run_case "no display" 1 EMPTY '^porteno: no display to connect to: neither DISPLAY nor WAYLAND_DISPLAY is set$' 1 --
run_case "unreachable X display" 1 EMPTY "^porteno: cannot open the display ':4097': .*could not connect to display" 1 \
  DISPLAY=:4097 --
run_case "unreachable Wayland display" 1 EMPTY "^porteno: cannot open the display 'porteno-none-$$'" - \
  WAYLAND_DISPLAY=porteno-none-$$ XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=wayland --
run_case "scale 0" 1 EMPTY '^porteno: unusable screen: scale 0, .*QT_SCALE_FACTOR' 1 QT_SCALE_FACTOR=0 -- -platform offscreen
run_case "scale nan" 1 EMPTY '^porteno: unusable screen: scale nan, .*QT_SCALE_FACTOR' 1 QT_SCALE_FACTOR=nan -- -platform offscreen
run_case "scale 1e-9" 1 EMPTY '^porteno: unusable screen: .*QT_SCALE_FACTOR' 1 QT_SCALE_FACTOR=1e-9 -- -platform offscreen
# The display or platform named is the one Qt tried, not the one in DISPLAY.
run_case "-display names that display" 1 EMPTY "^porteno: cannot open the display ':4099': could not connect to display :4099\$" 1 \
  DISPLAY=:4097 -- -display :4099
run_case "--display names that display" 1 EMPTY "^porteno: cannot open the display ':4099': " 1 DISPLAY=:4097 -- --display :4099
run_case "a platform there is no plugin for" 1 EMPTY \
  "^porteno: cannot start the platform 'bogus': Qt has no platform plugin of that name \(there are .*xcb.*\)\$" 1 \
  DISPLAY=:4097 QT_QPA_PLATFORM=bogus --
run_case "-platform there is no plugin for" 1 EMPTY "^porteno: cannot start the platform 'nosuch': Qt has no platform plugin" 1 \
  DISPLAY=:4097 QT_QPA_PLATFORM=xcb -- -platform nosuch

# A scale from any source whose window passes the pixel budget or the screen ends before the
# first paint (the offscreen screen is 800 x 600, or as its configuration file says).
offscreen_screen() {  # FILE WIDTH HEIGHT DPI
  printf '{"screens":[{"name":"s","x":0,"y":0,"width":%d,"height":%d,"logicalDpi":%d,"logicalBaseDpi":96,"dpr":1}]}\n' \
    "$2" "$3" "$4" >"$1"
}
offscreen_screen "$work/dpi1000.json" 1024 768 1000
offscreen_screen "$work/dpi6000.json" 30000 30000 6000
run_case "scale 64" 1 EMPTY \
  '^porteno: unusable screen: at scale 64 the window would be 28864 x [0-9]+ pixels, more than a window can be \(check QT_SCALE_FACTOR=64\)$' 1 \
  QT_SCALE_FACTOR=64 -- -platform offscreen
# Each variable that sets a scale is named, as the player set it.
run_case "QT_SCREEN_SCALE_FACTORS=64" 1 EMPTY \
  '^porteno: unusable screen: at scale 64 the window would be 28864 x [0-9]+ pixels, more than a window can be \(check QT_SCREEN_SCALE_FACTORS=64\)$' 1 \
  QT_SCREEN_SCALE_FACTORS=64 -- -platform offscreen
run_case "QT_SCREEN_SCALE_FACTORS=3 on an 800 x 600 screen" 1 EMPTY \
  '^porteno: unusable screen: at scale 3 .*, larger than the screen \(check QT_SCREEN_SCALE_FACTORS=3\)$' 1 \
  QT_SCREEN_SCALE_FACTORS=3 -- -platform offscreen
run_case "two scale variables" 1 EMPTY \
  '^porteno: unusable screen: at scale 6 .*\(check QT_SCALE_FACTOR=2, QT_SCREEN_SCALE_FACTORS=3\)$' 1 \
  QT_SCALE_FACTOR=2 QT_SCREEN_SCALE_FACTORS=3 -- -platform offscreen
run_case "scale 3 on an 800 x 600 screen" 1 EMPTY \
  '^porteno: unusable screen: at scale 3 the window would be 1353 x [0-9]+ pixels, larger than the screen \(check QT_SCALE_FACTOR=3\)$' 1 \
  QT_SCALE_FACTOR=3 -- -platform offscreen
run_case "a screen of 1000 dots per inch" 1 EMPTY \
  "^porteno: unusable screen: at scale 10.4167 the window would be 4698 x [0-9]+ pixels, larger than the screen \(check the screen's dots per inch\)\$" 1 \
  -- -platform "offscreen:configfile=$work/dpi1000.json"
run_case "6000 dots per inch on a screen large enough" 1 EMPTY \
  "^porteno: unusable screen: at scale 62.5 the window would be 28188 x [0-9]+ pixels, more than a window can be" 1 \
  -- -platform "offscreen:configfile=$work/dpi6000.json"

# runs_saying WHAT REGEX ENV... -- ARGS...: the game runs, says REGEX as its one line on stderr,
# and ends on SIGTERM.
runs_saying() {
  local what=$1 want=$2
  shift 2
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${envs[@]}" "$porteno" "$@" >"$work/out" 2>"$work/err" </dev/null &
  app_pid=$!
  said_it() { grep -Eq -- "$want" "$work/err"; }
  if ! retry said_it; then
    fail_case "$what: never said '$want': $(head -c 300 "$work/err")"
  elif ! kill -0 "$app_pid" 2>/dev/null; then
    fail_case "$what: the game ended: $(head -c 300 "$work/err")"
  else
    kill -TERM "$app_pid"
    local rc=0
    wait "$app_pid" || rc=$?
    app_pid=""
    if [ "$rc" != 0 ]; then
      fail_case "$what: exit code $rc after SIGTERM"
    elif [ "$(grep -c '^porteno:' "$work/err")" != 1 ]; then
      fail_case "$what: expected one line: $(cat "$work/err")"
    else
      echo "cli_test: ok: $what"
    fi
  fi
  if [ -n "$app_pid" ]; then kill -KILL "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  app_pid=""
}
offscreen_screen "$work/small.json" 320 240 96
runs_saying "a screen smaller than the unscaled window" \
  '^porteno: the window \(451 x [0-9]+ pixels\) is larger than the screen \(320 x 240 pixels\): part of the game is off the screen$' \
  -- -platform "offscreen:configfile=$work/small.json"

# --- The game itself: a display of our own -------------------------------------------------------
# First a server of eight bits per pixel, where Qt can paint nothing but black.
depth8_pid=""
trap '[ -z "$depth8_pid" ] || kill "$depth8_pid" 2>/dev/null || true; cleanup' EXIT
Xvfb -displayfd 3 -screen 0 640x480x8 -nolisten tcp 3>"$work/display8" >"$work/xvfb8.log" 2>&1 &
depth8_pid=$!
if retry test -s "$work/display8"; then
  run_case "an 8-bit screen" 1 EMPTY '^porteno: unusable screen: 8 bits per pixel; the game.s colours need 16 or more$' 1 \
    DISPLAY=":$(head -n1 "$work/display8")" --
else
  fail_case "an 8-bit Xvfb did not start: $(cat "$work/xvfb8.log")"
fi
kill "$depth8_pid"
wait "$depth8_pid" 2>/dev/null || true
depth8_pid=""

start_x 1024x768
# The X platform's own scales: QT_FONT_DPI and QT_SCALE_FACTOR.
run_case "QT_FONT_DPI=6000 on X" 1 EMPTY \
  '^porteno: unusable screen: at scale 62.5 the window would be 28188 x [0-9]+ pixels, more than a window can be \(check QT_FONT_DPI=6000\)$' 1 \
  DISPLAY="$DISPLAY" QT_FONT_DPI=6000 --
run_case "QT_FONT_DPI=1000 on a 1024 x 768 X screen" 1 EMPTY \
  '^porteno: unusable screen: at scale 10.4167 the window would be 4698 x [0-9]+ pixels, larger than the screen \(check QT_FONT_DPI=1000\)$' 1 \
  DISPLAY="$DISPLAY" QT_FONT_DPI=1000 --
run_case "QT_SCALE_FACTOR=64 on X" 1 EMPTY '^porteno: unusable screen: at scale 64 .*more than a window can be \(check QT_SCALE_FACTOR=64\)$' 1 \
  DISPLAY="$DISPLAY" QT_SCALE_FACTOR=64 --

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
