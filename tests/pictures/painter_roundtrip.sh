#!/usr/bin/env bash
# Repaints every picture and icon into a scratch folder and compares each with the committed file,
# so a change to the painter, or a face that draws differently, is caught. The painter sees only
# the faces of the packages tools/install-deps names for it, as on a fresh machine.
set -euo pipefail
painter=$1
res=$2
shots=${3:-}  # where a differing picture is kept for a look
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
out=$scratch/out
mkdir -p "$out"

# The machine's own font set-up and cache, with every face outside those packages rejected: the
# same choice among a face's formats as a fresh machine makes, and no rescan of its own.
accept=""
for package in fonts-ipafont-gothic fonts-dejavu-core fonts-noto-mono fonts-urw-base35; do
  files=$(dpkg -L "$package" 2>/dev/null | grep -E '\.(ttf|otf|pfb|t1)$' || true)
  [ -n "$files" ] || { echo "painter_roundtrip: FAIL: $package is not installed (tools/install-deps)" >&2; exit 1; }
  while read -r f; do accept+="      <glob>$f</glob>"$'\n'; done <<<"$files"
done
cat >"$scratch/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont>
    <acceptfont>
$accept    </acceptfont>
    <!-- Files only: a folder that a glob rejects is not even read. -->
    <rejectfont><glob>*.*</glob></rejectfont>
  </selectfont>
</fontconfig>
CONF

FONTCONFIG_FILE=$scratch/fonts.conf QT_QPA_PLATFORM=offscreen "$painter" "$out"

failures=0
expected=(title.png over.png under.png congratulations.png icon.png
          icons/16.png icons/22.png icons/24.png icons/32.png icons/48.png icons/64.png
          icons/128.png icons/256.png icons/scalable.svg)
for f in "${expected[@]}"; do
  if [ ! -f "$out/$f" ]; then
    echo "painter_roundtrip: FAIL: the painter made no $f" >&2
    failures=$((failures + 1))
  elif ! cmp -s "$out/$f" "$res/$f"; then
    echo "painter_roundtrip: FAIL: $f differs from the committed one" >&2
    if [ -n "$shots" ]; then
      mkdir -p "$shots"
      cp "$out/$f" "$shots/repainted_$(tr / _ <<<"$f")"
    fi
    failures=$((failures + 1))
  else
    echo "painter_roundtrip: ok: $f"
  fi
done
# Nothing painted that the tree does not hold.
made=$(cd "$out" && find . -type f | sed 's|^\./||' | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$made" != "$want" ]; then
  echo "painter_roundtrip: FAIL: painted files differ from the list: $(comm -3 <(echo "$made") <(echo "$want") | tr -s '\n\t' ' ')" >&2
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "painter_roundtrip: all pictures repaint byte for byte"
