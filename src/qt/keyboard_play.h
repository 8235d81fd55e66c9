// Playing with the keyboard alone: a cut cursor over the board and keys for
// the mouse-only actions, each mapped onto the handler the mouse reaches.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "game/cut_cursor.h"

class QKeyEvent;

namespace porteno {

class CongratsDialog;
class MainWindow;

// A small crosshair, black with a white edge, centred on the cursor's pixel.
class CursorMark : public QWidget {
 public:
  static constexpr int kReach = 7;
  explicit CursorMark(QWidget* view);
  void showAt(QPoint point);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class KeyboardPlay : public QObject {
 public:
  explicit KeyboardPlay(MainWindow& window);

  const game::CutCursor& cursor() const { return cursor_; }
  CursorMark* cursorMark() const { return mark_; }
  // M: the marks on or off.
  std::function<void()> toggleMarks;

  // What a key does on the board, or false when it does nothing there.
  bool boardKey(QKeyEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // An arrow key's move; the first one only shows the cursor.
  void arrow(game::CutCursor::Key direction, bool shift);
  void placeMark();
  void hideCursor();

  MainWindow& window_;
  // The filter still hears from the view while the window is half destroyed:
  // it must not ask the window for its view then, nor treat it as one.
  QPointer<QObject> view_;
  game::CutCursor cursor_;
  CursorMark* mark_ = nullptr;
  std::optional<QPoint> lastPointer_;
  QPoint pointerAtShow_;
};

// Space, Enter and Escape close the dialog as a click on it does.
void installDialogKeys(CongratsDialog* dialog);

}  // namespace porteno
