#!/usr/bin/python3
"""Exits 0 when the game's cut cursor stands on board point X Y, as the
screen reader's bus shows it, and 1 while it does not: with a reader
listening, Qt hands each key to the reader first and, when an answer comes
late, to the game out of turn, so a test waits for the cursor before it cuts.

usage: cursor_at.py X Y"""
import sys

import pyatspi

# The cursor's mark reaches this far from its point on each side.
REACH = 7


def main():
    x, y = int(sys.argv[1]), int(sys.argv[2])
    app = next((a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "porteno"), None)
    board = app and pyatspi.findDescendant(
        app, lambda n: n is not None and n.getRole() == pyatspi.ROLE_CANVAS and n.name == "盤面")
    if not board:
        return 1
    for i in range(board.childCount - 1, -1, -1):
        child = board.getChildAtIndex(i)
        if child is not None and child.name == "分割カーソル":
            mark = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            origin = board.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return 0 if (mark.x + REACH - origin.x, mark.y + REACH - origin.y) == (x, y) else 1
    return 1


if __name__ == "__main__":
    sys.exit(main())
