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

// Where a cut at the cursor would fall: a dashed line across the block, with
// a strip of the next colour on the side that would take it. Shown by G, or
// from the first jump key on.
class CutGuide : public QWidget {
 public:
  explicit CutGuide(QWidget* view);
  // The block's rectangle, the cursor, the cut's direction and the next colour's face.
  void showFor(QRect block, QPoint cursor, bool vertical, QColor next);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPoint cursor_;
  bool vertical_ = false;
  QColor next_;
};

class KeyboardPlay : public QObject {
 public:
  explicit KeyboardPlay(MainWindow& window);

  const game::CutCursor& cursor() const { return cursor_; }
  CursorMark* cursorMark() const { return mark_; }
  CutGuide* cutGuide() const { return guide_; }
  bool guideOn() const { return guideOn_; }
  // M: the marks on or off; Shift+M: the cues beside them.
  std::function<void()> toggleMarks;
  std::function<void()> toggleCues;
  // For the screen reader: the cursor moved, a cut was refused, the key help
  // was asked for (H), the guide was turned on or off, any key reached the board.
  std::function<void()> cursorMoved;
  std::function<void(game::Refusal)> refused;
  std::function<void()> helpAsked;
  std::function<void(bool)> guideToggled;
  std::function<void()> keyHeard;
  std::function<void()> focusGained;
  // After every handler: the block under the cursor may have changed.
  void refresh();

  // What a key does on the board, or false when it does nothing there.
  bool boardKey(QKeyEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // An arrow key's move; the first one only shows the cursor.
  void arrow(game::CutCursor::Key direction, bool shift);
  void placeMark();
  void hideCursor();
  void moved();
  void placeGuide();
  // The menu bar gives the keys back to the board once no menu is open.
  void watchMenus();

  MainWindow& window_;
  // The filter still hears from the view while the window is half destroyed:
  // it must not ask the window for its view then, nor treat it as one.
  QPointer<QObject> view_;
  game::CutCursor cursor_;
  CursorMark* mark_ = nullptr;
  CutGuide* guide_ = nullptr;
  bool guideOn_ = false;
  std::optional<QPoint> lastPointer_;
  QPoint pointerAtShow_;
};

// Space, Enter and Escape close the dialog as a click on it does.
void installDialogKeys(CongratsDialog* dialog);

}  // namespace porteno
