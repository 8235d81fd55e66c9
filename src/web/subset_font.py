#!/usr/bin/python3
"""Cuts the Gothic face down to the characters the page shows, as woff2.

The IPA Font License lets a derived face be passed on under its own terms
and under a name other than the original's: the subset is named Porteno
Gothic.  usage: subset_font.py FACE.ttf TEXTS.sjis PAGE.html OUT.woff2
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Porteno Gothic"


# With hinting dropped the browser's rasteriser auto-hints the face, measuring
# its CJK blue zones on whichever of its reference characters (用, 是, 里, ...)
# the subset holds: a new text bringing one in can shift every glyph on the
# page by a pixel. Compare the page's pixels after adding characters.
def characters(texts_path, page_path):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    with open(texts_path, "rb") as f:
        for line in f.read().decode("cp932").splitlines():
            if "=" in line and not line.startswith("#"):
                chars.update(line.split("=", 1)[1])
    with open(page_path, encoding="utf-8") as f:
        chars.update(f.read())
    return "".join(sorted(c for c in chars if c.isprintable()))


def main():
    face, texts, page, out = sys.argv[1:5]
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14]
    options.hinting = False
    options.desubroutinize = True
    font = TTFont(face)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters(texts, page))
    subsetter.subset(font)
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 4, 16, 21):
            names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName("PortenoGothic", 6, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 3:
            names.setName(FAMILY + " (subset)", 3, record.platformID, record.platEncID, record.langID)
    subset.save_font(font, out, options)


if __name__ == "__main__":
    main()
