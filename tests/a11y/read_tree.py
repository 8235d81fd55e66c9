#!/usr/bin/python3
"""Reads the running game's accessible tree through AT-SPI, as a screen
reader would, checks the names, cuts a block by keys and reads it again."""
import argparse
import re
import subprocess
import sys
import time

import pyatspi

COLOURS = ["青", "緑", "水色", "赤", "紫", "黄色"]
BLOCK = re.compile(r"^(%s)のブロック 左(\d+) 上(\d+) 幅(\d+) 高さ(\d+)$" % "|".join(COLOURS))
FIGURE = re.compile(r"^(%s) -?\d+ (範囲内|範囲外)$" % "|".join(COLOURS))
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("read_tree: FAIL: " + what, file=sys.stderr)


def find_app():
    for _ in range(80):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "porteno":
                return app
        time.sleep(0.25)
    return None


def walk(node, depth=0, out=None):
    out = [] if out is None else out
    if node is None or depth > 12:
        return out
    out.append((depth, node))
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1, out)
    return out


def read(app):
    nodes = walk(app)
    return [(d, n, n.getRoleName(), n.name or "", n.description or "") for d, n in nodes]


def by_name(tree, name):
    return [t for t in tree if t[3] == name]


def blocks(tree):
    board = [t for t in tree if t[2] == "canvas"]
    if not board:
        return None, []
    node = board[0][1]
    kids = [node.getChildAtIndex(i) for i in range(node.childCount)]
    return board[0], [(k.name, k.description) for k in kids if BLOCK.match(k.name or "")]


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "20", *keys], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--window", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    app = find_app()
    if app is None:
        print("read_tree: FAIL: no application named porteno on the bus", file=sys.stderr)
        return 1
    tree = read(app)
    with open(args.out, "w", encoding="utf-8") as out:
        for depth, _, role, name, description in tree:
            out.write("%s%s %r %r\n" % ("  " * depth, role, name, description[:60]))

    check(any(t[2] == "frame" and t[3] == "ポルテノ" for t in tree), "a frame named ポルテノ")
    bars = [t for t in tree if t[2] == "menu bar"]
    check(len(bars) == 1, "one menu bar")
    if bars:
        bar = bars[0][1]
        items = [bar.getChildAtIndex(i).name for i in range(bar.childCount)]
        check(items == ["ゲーム", "オプション", "ポルテノについて"], "menu bar items %r" % items)
        game = bar.getChildAtIndex(0)
        menu = game.getChildAtIndex(0) if game.childCount else None
        names = [menu.getChildAtIndex(i).name for i in range(menu.childCount)] if menu else []
        check("始めから" in names and "ゲーム終了" in names, "game menu items %r" % names)
    check(by_name(tree, "数値表示") != [], "the figures item")
    check(all("&" not in t[3] for t in tree), "no '&' in any name")

    board, found = blocks(tree)
    check(board is not None and board[3] == "盤面", "the board, a canvas named 盤面")
    check(len(found) == 6, "six blocks at the start, found %d" % len(found))
    figures = [t for t in tree if FIGURE.match(t[3])]
    check(len(figures) == 6, "six figures named by colour and value, found %r" % [t[3] for t in figures])
    swatches = [t for t in tree if t[3].endswith("の色見本") or t[3].endswith("の色見本、次の色")]
    check(len(swatches) == 6, "six swatches")
    check(len([t for t in swatches if t[3] == "青の色見本、次の色"]) == 1, "blue is next")
    check(any(t[3] == "状況 0回分割" for t in tree), "the status box, in Japanese")
    title = by_name(tree, "ポルテノ")
    check(any("同色での分割はできません" in t[4] for t in title), "the title picture with the rules")

    # A cut by keys: the cursor starts at the board's centre, 172,176.
    target = None
    for name, description in found:
        m = BLOCK.match(name)
        left, top, width, height = (int(m.group(i)) for i in range(2, 6))
        if description == "次の色で分割できます" and width >= 12 and height >= 12:
            target = (left + width // 2, top + height // 2)
            break
    check(target is not None, "a block the next colour may cut")
    if target:
        dx, dy = target[0] - 172, target[1] - 176
        moves = ["Right"]  # shows the cursor
        moves += ["shift+" + ("Right" if dx > 0 else "Left")] * (abs(dx) // 10)
        moves += ["Right" if dx > 0 else "Left"] * (abs(dx) % 10)
        moves += ["shift+" + ("Down" if dy > 0 else "Up")] * (abs(dy) // 10)
        moves += ["Down" if dy > 0 else "Up"] * (abs(dy) % 10)
        key(*moves, "space")
        after = []
        for _ in range(40):
            time.sleep(0.25)
            tree = read(app)
            _, after = blocks(tree)
            if len(after) == 7:
                break
        check(len(after) == 7, "seven blocks after the cut, found %d" % len(after))
        check(any(t[3] == "状況 1回分割" for t in tree), "the status after a cut")
        check(len([t for t in tree if t[3] == "緑の色見本、次の色"]) == 1, "green is next after a cut")
        key("c")
        counted = False
        for _ in range(40):
            time.sleep(0.25)
            if any(re.match(r"^状況 領域[0-9]+個$", t[3]) for t in read(app)):
                counted = True
                break
        check(counted, "the region count read from the status box")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
