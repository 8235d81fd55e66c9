#!/usr/bin/env bash
# Inside the private D-Bus session: the AT-SPI bus, speech-dispatcher on a
# silent sound device, Orca, then the game played by keys while the speech
# is checked. Every process started here is ended by its id.
set -euo pipefail

porteno=$1
plan=$2
python=$3
shots=$4
work=$5
here=$(dirname "$0")
name=orca_speech
fail() { echo "$name: FAIL: $*" >&2; exit 1; }

app_pid=""
orca_pid=""
speechd_pid=""
# shellcheck source=a11y_bus.sh
source "$here/a11y_bus.sh"
cleanup() {
  local pid
  # Orca first, while its speech-dispatcher is there to say goodbye to; each
  # gets a few seconds to end, and one that hangs on its way out is killed.
  for pid in $orca_pid $app_pid $speechd_pid; do
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  done
  end_bus_helpers
  cp "$work/orca.log" "$shots/orca_debug.log" 2>/dev/null || true
  [ -f "$work/orca.log" ] && grep -a 'SPEECH OUTPUT' "$work/orca.log" | sed 's/^[0-9:.]* - //' \
    >"$shots/orca_speech.txt" 2>/dev/null || true
}
trap cleanup EXIT

# Bounded waits: each check polls for its condition, never sleeps on a guess.
wait_for() {  # SECONDS COMMAND...: true once the command succeeds within the time
  local until=$((SECONDS + $1))
  shift
  while [ "$SECONDS" -le "$until" ]; do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

find_a11y_bus || fail "no AT-SPI bus"
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null || true

# Orca 43 hangs after its first utterance unless the sound goes somewhere:
# a sound device that swallows it, for a speech-dispatcher of the test's own.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
conf="$work/speechd"
cp -r /etc/speech-dispatcher "$conf"
cat >>"$conf/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
speech-dispatcher -s -t 0 -C "$conf" -S default >"$work/speechd.log" 2>&1 &
speechd_pid=$!
sock="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
wait_for 20 test -S "$sock" || fail "speech-dispatcher did not start: $(cat "$work/speechd.log")"

: >"$work/orca.log"
"$python" "$here/orca_run.py" "$work/orca.log" --user-prefs "$work/orca-prefs" >"$work/orca.out" 2>&1 &
orca_pid=$!
said_any() { grep -aq 'SPEECH OUTPUT' "$work/orca.log"; }
wait_for 60 said_any || fail "Orca said nothing: $(tail -5 "$work/orca.out")"

# What Orca said since the mark, one utterance a line.
mark=0
set_mark() { mark=$(wc -l <"$work/orca.log"); }
since() { tail -n +"$((mark + 1))" "$work/orca.log" | grep -a 'SPEECH OUTPUT' || true; }
said() { since | grep -aqE "$1"; }
# expect PATTERN WHAT: Orca says PATTERN within 20 seconds of the mark.
expect() {
  wait_for 20 said "$1" || {
    echo "--- Orca said since the mark:" >&2
    since >&2
    fail "$2: nothing matched $1"
  }
}
# press KEY...: keys as a person presses them, each held a moment.
press() {
  local k
  for k in "$@"; do
    xdotool keydown "$k"
    sleep 0.08
    xdotool keyup "$k"
    sleep 0.12
  done
}
# say_after WHAT PATTERN KEY...: the keys, then the words.
say_after() {
  local what=$1 pattern=$2
  shift 2
  set_mark
  press "$@"
  expect "$pattern" "$what"
}

set_mark
"$porteno" >"$work/porteno.log" 2>&1 &
app_pid=$!
win=$(timeout 30 xdotool search --sync --limit 1 --name '^ポルテノ$') || fail "no window named ポルテノ"
# Found by name a moment before it maps; the focus can go only to a mapped window.
viewable() { xwininfo -id "$win" 2>/dev/null | grep -q 'Map State: IsViewable'; }
wait_for 30 viewable || fail "the window never mapped"
xdotool windowfocus --sync "$win"
expect '盤面' "the board in focus"
expect 'Hでこの説明' "the key help, once, with the board"

# The cuts a player would make, read off the board before any key shows the cursor.
read -r mx my _ mh < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
cx=$mx
cy=$((my + mh - 353))
shot() { import -window root "$work/root.png" && convert "$work/root.png" -crop "451x353+$cx+$cy" +repage "$1"; }
shot "$work/start.png"
"$plan" "$work/start.png" >"$work/presses.txt" || fail "no plan for the board"

# The first arrow: where the cursor is and the block under it.
say_after "the first arrow" '左から[0-9]+ 上から[0-9]+、.+のブロック 幅[0-9]+ 高さ[0-9]+' Right
say_after "a jump to the next block" 'のブロック 幅' ctrl+Right
# Orca's where-am-I gives the latest news again, its title key the window's name.
say_after "where am I" '左から[0-9]+ 上から[0-9]+、.+のブロック 幅' KP_Enter
say_after "the key help on demand" 'Hでこの説明' h
say_after "the rules" '［ルール］６種類の色のブロックを分割していきます' F1
say_after "the rules closed" 'ルールを閉じました' Escape
say_after "the window's title" "OUTPUT: 'ポルテノ'" Insert+KP_Enter
say_after "the marks" '色の記号を表示します' m
say_after "the marks off" '色の記号を消します' m
# From the menu bar, and one Escape closes the picture: the board has the keys again.
say_after "the title from the menu bar" '［ルール］' alt+a
say_after "one Escape after Alt+A" 'ルールを閉じました' Escape

# The cursor to the board's top-left pixel, then by Shift+arrows and arrows to each point.
# at X Y: the cursor stands on X Y, every key of the walk handled. With a reader
# listening, Qt asks the reader about each key first, and a late answer hands
# the key to the game out of turn: a cut key sent right after a walk can come
# before the walk's last arrows.
at() { "$python" "$here/cursor_at.py" "$1" "$2"; }
keys=()
for _ in $(seq 36); do keys+=(shift+Left shift+Up); done
xdotool key --delay 15 "${keys[@]}"
x=7
y=7
wait_for 30 at 7 7 || fail "the cursor never reached the board's top-left pixel"
steps() {  # DELTA POSITIVE NEGATIVE
  local d=$1 n k=$2
  n=${d#-}
  [ "$d" -lt 0 ] && k=$3
  for _ in $(seq $((n / 10))); do printf 'shift+%s ' "$k"; done
  for _ in $(seq $((n % 10))); do printf '%s ' "$k"; done
}
cuts=0
total=$(wc -l <"$work/presses.txt")
cuts_left='あと[0-9]+(～[0-9]+)?回(で解けます|以上かかります)。'"'"

while read -r px py; do
  # shellcheck disable=SC2046
  xdotool key --delay 70 $(steps $((px - x)) Right Left) $(steps $((py - y)) Down Up)
  x=$px
  y=$py
  cuts=$((cuts + 1))
  wait_for 30 at "$px" "$py" || fail "cut $cuts: the cursor never reached $px,$py"
  if [ "$cuts" -lt "$total" ]; then
    # The cut's news and the cuts still needed, in one utterance: the news
    # waits for the par of the new position, never for long.
    say_after "cut $cuts" "分割しました。新しい.+のブロック 幅[0-9]+ 高さ[0-9]+、残りは.+次の色は.+。$cuts_left" space
    if [ "$cuts" -eq 1 ]; then
      # The same point again lies on the new edge: refused, and said so.
      say_after "a refused cut" '分割できません' space
      say_after "the region count" '状況 領域[0-9]+個' c
      say_after "the figures" '青 -?[0-9]+、範囲.+黄色 -?[0-9]+、範囲.+次の色は' f
    fi
  else
    say_after "the winning cut" 'たいへんよくできました' space
  fi
done <"$work/presses.txt"
grep -aqE "SPEECH OUTPUT: '.*(範囲内に入りました|範囲外に出ました)" "$work/orca.log" || fail "no figure was said to cross the band"
# After a cut, the figures it changed: colour, value and band.
grep -aqE "SPEECH OUTPUT: '分割しました。.*(青|緑|水色|赤|紫|黄色) -?[0-9]+、範囲(内|外)" "$work/orca.log" ||
  fail "no figure's value was heard after a cut"
grep -aqE "SPEECH OUTPUT: '.*[0-9]+回で解きました" "$work/orca.log" || fail "the cuts the game took were not heard"
say_after "the dialog closed and a new game" '新しいゲームです' space
say_after "a cut-free new game by Ctrl+N" '新しいゲームです' ctrl+n

# Orca's own complaints about what it was sent.
if grep -aE 'bad content sent to speak|AttributeError' "$work/orca.log" >&2; then
  fail "Orca could not speak something it was sent"
fi
kill -0 "$app_pid" || fail "the program ended"
echo "$name: $cuts cuts by keys, each heard; $(grep -ac 'SPEECH OUTPUT' "$work/orca.log") utterances"
