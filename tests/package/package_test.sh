#!/usr/bin/env bash
# Builds the Debian package from this build tree, unpacks it, checks what it holds and its control
# fields, runs lintian on it, and starts the unpacked program under an X server of its own.
set -euo pipefail

name=package_test
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
# lint: yes or no; a sanitizer build's binary is no package to lint.
session_args build version lint shots -- "$@"

failures=0
check() {  # what expected actual
  if [ "$2" = "$3" ]; then echo "package_test: ok: $1"; else
    echo "package_test: FAIL: $1: '$3', expected '$2'" >&2
    failures=$((failures + 1))
  fi
}

arch=$(dpkg --print-architecture)
# Into the scratch folder, so it never races `make package` in the same tree.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -20 "$work/cpack.log")"
deb=$work/cpack/porteno_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work/cpack")"

field() { dpkg-deb -f "$deb" "$1"; }
check "Package" porteno "$(field Package)"
check "Version" "$version" "$(field Version)"
check "Architecture" "$arch" "$(field Architecture)"
check "Section" games "$(field Section)"
check "Priority" optional "$(field Priority)"
check "Recommends" qt6-wayland "$(field Recommends)"
depends=$(field Depends)
for want in 'fonts-ipafont-gothic | fonts-noto-cjk' 'libqt6widgets6' 'libqt6gui6' 'libc6'; do
  case "$depends" in *"$want"*) echo "package_test: ok: Depends holds $want" ;;
  *) check "Depends holds $want" "$want" "$depends" ;; esac
done
description=$(field Description)
check "synopsis" "colour-area puzzle: cut blocks until six colours share the board" "$(head -n1 <<<"$description")"
[ "$(wc -l <<<"$description")" -ge 5 ] || check "extended description of 5 lines or more" yes no

dpkg-deb -x "$deb" "$work/root"
actual=$(cd "$work/root" && find . -type f -o -type l | sed 's|^\./|/|' | sort)
expected=$(
  {
    echo /usr/games/porteno
    echo /usr/share/applications/io.github.porteno.Porteno.desktop
    echo /usr/share/metainfo/io.github.porteno.Porteno.metainfo.xml
    for size in 16 22 24 32 48 64 128 256; do
      echo "/usr/share/icons/hicolor/${size}x$size/apps/io.github.porteno.Porteno.png"
    done
    echo /usr/share/icons/hicolor/scalable/apps/io.github.porteno.Porteno.svg
    echo /usr/share/man/man6/porteno.6.gz
    echo /usr/share/man/ja/man6/porteno.6.gz
    echo /usr/share/doc/porteno/copyright
    echo /usr/share/doc/porteno/changelog.gz
  } | sort
)
check "file list" "$expected" "$actual"
for size in 16 22 24 32 48 64 128 256; do
  check "icon $size" "${size}x$size" \
    "$(identify -format '%wx%h' "$work/root/usr/share/icons/hicolor/${size}x$size/apps/io.github.porteno.Porteno.png")"
done
check "man page" "PORTENO(6)" "$(MANWIDTH=80 man -l "$work/root/usr/share/man/man6/porteno.6.gz" 2>/dev/null | head -n1 | awk '{print $1}')"
check "Japanese man page" "PORTENO(6)" \
  "$(MANWIDTH=80 man -l "$work/root/usr/share/man/ja/man6/porteno.6.gz" 2>/dev/null | head -n1 | awk '{print $1}')"
# Both pages set without a word from troff, read with man -l from outside a man folder too, where
# man does not know the page is Japanese (a Japanese line that cannot break runs past the margin).
for page in "$work/root/usr/share/man/man6/porteno.6.gz" "$work/root/usr/share/man/ja/man6/porteno.6.gz" \
  "$build/data/man/porteno.6.gz" "$build/data/man/ja/porteno.6.gz"; do
  check "no troff warnings in ${page#"$work/root"}" "" \
    "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null | head -n 5)"
done
check "changelog version" "porteno (${version}) unstable; urgency=medium" \
  "$(gzip -dc "$work/root/usr/share/doc/porteno/changelog.gz" | head -n1)"
check "the binary is stripped" "" "$(readelf -S "$work/root/usr/games/porteno" | grep -E '\.debug_|\.symtab' || true)"

if [ "$lint" = yes ]; then
  lintian --info --pedantic "$deb" >"$work/lintian.log" 2>&1 || true
  cp "$work/lintian.log" "$shots/lintian.log"
  check "lintian: no error, warning, info or pedantic tag" "" "$(grep -E '^[EWIP]:' "$work/lintian.log" || true)"
  check "the binary is hardened" "BIND_NOW PIE" \
    "$(readelf -d "$work/root/usr/games/porteno" | grep -o -E 'BIND_NOW|PIE' | sort -u | xargs)"
fi

# The unpacked program, as a player starts it.
start_x 1024x768
"$work/root/usr/games/porteno" >"$work/porteno.log" 2>&1 &
app_pid=$!
win=$(timeout 30 xdotool search --sync --limit 1 --name '^ポルテノ$') || fail "the unpacked program shows no window"
check "window class matches StartupWMClass" \
  "$(sed -n 's/^StartupWMClass=//p' "$work/root/usr/share/applications/io.github.porteno.Porteno.desktop")" \
  "$(xprop -id "$win" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')"
check "window width" 451 "$(xwininfo -id "$win" | awk '/Width:/{print $2}')"
icons=$(xprop -id "$win" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | wc -l)
[ "$icons" -ge 4 ] && echo "package_test: ok: the window icon carries $icons sizes" || check "window icon sizes" "4 or more" "$icons"
import -window root "$shots/package_window.png" || true
kill -TERM "$app_pid"
rc=0
wait "$app_pid" || rc=$?
app_pid=""
check "exit code on SIGTERM" 0 "$rc"

[ "$failures" -eq 0 ] || fail "$failures checks failed"
echo "package_test: all checks passed"
