// Playing with the keyboard alone: the play layer's keys, cut cursor and
// guide on the desktop. Qt's key events become the layer's keys, and the
// layer's replies become the handlers the mouse reaches.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "game/cut_cursor.h"
#include "play/play.h"

class QKeyEvent;

namespace porteno {

class CongratsDialog;
class MainWindow;

// The layer's key for a Qt key event, or nothing for a key it has no name for.
play::KeyPress keyPressOf(const QKeyEvent* event);

// Fills of the layer, drawn with their top left at `origin`.
class FillsWidget : public QWidget {
 public:
  explicit FillsWidget(QWidget* view);
  void setFills(play::Fills fills, QPoint origin);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  play::Fills fills_;
  QPoint origin_;
};

// The crosshair, centred on the cursor's pixel.
class CursorMark : public FillsWidget {
 public:
  static constexpr int kReach = play::kCrosshairReach;
  explicit CursorMark(QWidget* view);
  void showAt(QPoint point);
};

// Where a cut at the cursor (or, with the guide on, the pointer) would fall.
class CutGuide : public FillsWidget {
 public:
  explicit CutGuide(QWidget* view);
  void showFor(const play::Guide& guide);

 private:
  play::Guide shown_;
};

class KeyboardPlay : public QObject {
 public:
  KeyboardPlay(MainWindow& window, play::Play& play);

  const game::CutCursor& cursor() const { return play_.cursor().core(); }
  CursorMark* cursorMark() const { return mark_; }
  CutGuide* cutGuide() const { return guide_; }
  bool guideOn() const { return play_.guideOn(); }
  // Each reply once carried out: the marks, the cues and the words are the aids'.
  std::function<void(const play::Reply&)> replied;
  // For the screen reader: a key reached the board, the board has the keys again.
  std::function<void()> keyHeard;
  std::function<void()> focusGained;
  // After every handler: the block under the cursor may have changed.
  void refresh();

  // What a key does on the board, or false when it does nothing there.
  bool boardKey(QKeyEvent* event);
  // Carries out a reply of the layer.
  void carryOut(const play::Reply& reply);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeMark();
  void placeGuide();
  // The menu bar gives the keys back to the board once no menu is open.
  void watchMenus();

  MainWindow& window_;
  play::Play& play_;
  // The filter still hears from the view while the window is half destroyed:
  // it must not ask the window for its view then, nor treat it as one.
  QPointer<QObject> view_;
  CursorMark* mark_ = nullptr;
  CutGuide* guide_ = nullptr;
  QPoint pointerAtShow_;
};

// Space, Enter and Escape close the dialog as a click on it does.
void installDialogKeys(CongratsDialog* dialog);

}  // namespace porteno
