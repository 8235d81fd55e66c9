#!/usr/bin/env bash
# Puts the static site together from the page, the built module, the
# pictures and a subset of the Gothic face.
#   usage: make_site.sh SOURCE_DIR WASM_BUILD_DIR SITE_DIR
# SOURCE_DIR is any tree with this one's web/, res/, src/web/ and LICENSE:
# the browser tests build a changed copy of the page with it.
set -euo pipefail
src=$1
wasm=$2
site=$3
face=${PORTENO_WEB_FACE:-/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf}
face_copyright=${PORTENO_WEB_FACE_COPYRIGHT:-/usr/share/doc/fonts-ipafont-gothic/copyright}

rm -rf "$site"
mkdir -p "$site/icons"
cp "$src/web/licences.html" "$src/web/style.css" "$src/web/main.js" "$src/web/panel.js" "$src/web/manifest.webmanifest" "$site/"
cp "$wasm/porteno.js" "$wasm/porteno.wasm" "$site/"
cp "$src/web/par.js" "$src/web/par_worker.js" "$wasm/porteno_par.js" "$wasm/porteno_par.wasm" "$site/"
cp "$src/res/title.png" "$src/res/over.png" "$src/res/under.png" "$src/res/congratulations.png" "$site/"
cp "$src/res/icons/32.png" "$src/res/icons/128.png" "$src/res/icons/256.png" "$src/res/icons/scalable.svg" "$site/icons/"
# The page's own words go into index.html: they must show when the game, which
# carries the rest of the texts table, could not be loaded.
/usr/bin/python3 - "$src/res/texts.sjis" "$src/web/index.html" "$site/index.html" <<'PY'
import json, sys
texts = {}
for line in open(sys.argv[1], "rb").read().decode("cp932").split("\n"):
    if "=" in line and not line.startswith("#"):
        key, value = line.split("=", 1)
        if key.startswith("page."):
            texts[key] = value
page = open(sys.argv[2], encoding="utf-8").read()
if page.count("@PAGE_TEXTS@") != 1 or not texts:
    sys.exit("make_site.sh: index.html needs one @PAGE_TEXTS@, and the texts table page.* entries")
words = json.dumps(texts, ensure_ascii=False, sort_keys=True).replace("<", "\\u003c")
open(sys.argv[3], "w", encoding="utf-8").write(page.replace("@PAGE_TEXTS@", words))
PY
/usr/bin/python3 "$src/src/web/subset_font.py" "$face" "$src/res/texts.sjis" "$src/web/index.html" "$site/gothic.woff2"

# The licences: the game's, the face's (from its Debian copyright file, the
# IPA licence in Japanese and English) and the runtime's that the module holds.
mkdir -p "$site/licences"
cp "$src/LICENSE" "$site/licences/porteno.txt"
/usr/bin/python3 - "$face_copyright" "$site/licences/gothic.txt" <<'PY'
import sys
text = open(sys.argv[1], encoding="utf-8").read()
# The stand-alone licence paragraph: "License: IPA-1" with its body.
start = text.index("\nLicense: IPA-1\n", text.index("Files: debian/*"))
body = text[start + 1:].split("\nLicense: ", 1)[0]
lines = [l[1:] if l.startswith(" ") else l for l in body.splitlines()[1:]]
lines = ["" if l == "." else l for l in lines]
with open(sys.argv[2], "w", encoding="utf-8") as out:
    out.write("gothic.woff2 (family Porteno Gothic) is a subset of IPAGothic (ipag.ttf),\n"
              "cut down to the characters this page shows and renamed, as the licence\n"
              "below asks of a Derived Program. To use the original instead, put the\n"
              "original ipag.ttf beside index.html and change the font source in\n"
              "style.css to url(\"ipag.ttf\") format(\"truetype\").\n\n")
    out.write("\n".join(lines).strip() + "\n")
PY
cp /usr/share/doc/emscripten/copyright "$site/licences/emscripten.txt"

# Every file the service worker keeps for offline play, named by a digest of
# them all, so that a new build replaces the old cache.
cd "$site"
files=$(find . -type f ! -name sw.js | sed 's|^\./||' | sort)
version=$(cat $files | sha256sum | cut -c1-16)
list=$(printf '"./",'; for f in $files; do printf '"%s",' "$f"; done)
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|${list%,}|" "$src/web/sw.js.in" > sw.js
echo "site: $(du -sb . | cut -f1) bytes in $(find . -type f | wc -l) files, cache $version"
