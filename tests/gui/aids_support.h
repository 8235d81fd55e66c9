// Shared by the tests of keyboard play, colour marks and accessibility.
#pragma once

#include <QPoint>
#include <QTest>
#include <QWindow>

#include "gui_support.h"
#include "qt/keyboard_play.h"
#include "qt/main_window.h"
#include "qt/play_aids.h"

namespace gui_testing {

inline const game::CutCursor& cursorOf(porteno::MainWindow& window) {
  return window.playAids()->keyboard().cursor();
}

// A key as the window system delivers it: to the window, then to its focus.
inline void key(porteno::MainWindow& window, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(window.windowHandle(), k, modifiers);
}

// Walks the cursor to `target` with arrows and Shift+arrows; false when it got stuck.
inline bool moveCursorTo(porteno::MainWindow& window, QPoint target) {
  const game::CutCursor& cursor = cursorOf(window);
  if (!cursor.visible()) key(window, Qt::Key_Right);
  for (int guard = 0; guard < 400; ++guard) {
    const int dx = target.x() - cursor.x();
    const int dy = target.y() - cursor.y();
    if (dx == 0 && dy == 0) return true;
    if (dx != 0) {
      key(window, dx > 0 ? Qt::Key_Right : Qt::Key_Left,
          std::abs(dx) >= 10 ? Qt::ShiftModifier : Qt::NoModifier);
    } else {
      key(window, dy > 0 ? Qt::Key_Down : Qt::Key_Up,
          std::abs(dy) >= 10 ? Qt::ShiftModifier : Qt::NoModifier);
    }
  }
  return false;
}

}  // namespace gui_testing
