// Playing with the keyboard alone: a cut cursor over the board and keys for
// the mouse-only actions, each mapped onto the handler the mouse reaches.
#include "qt/keyboard_play.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

#include "forms/colours.h"
#include "qt/congrats_dialog.h"
#include "qt/control_widgets.h"
#include "qt/display_colour.h"
#include "qt/main_window.h"
#include "qt/surface_view.h"

namespace porteno {

namespace {

bool isCutKey(int key) { return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter; }

// Keys with Ctrl, Alt or Meta belong to the window and its menus.
bool plain(const QKeyEvent* event, bool shiftAllowed) {
  Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (shiftAllowed) mods &= ~Qt::ShiftModifier;
  return mods == Qt::NoModifier;
}

class DialogKeys : public QObject {
 public:
  explicit DialogKeys(CongratsDialog* dialog) : QObject(dialog), dialog_(dialog) {
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != dialog_ ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)) {
      return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (!plain(key, false) || !(isCutKey(key->key()) || key->key() == Qt::Key_Escape)) return false;
    // Taken here so that the dialog's own Escape never rejects it.
    key->accept();
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) dialog_->form().Form_Click();
    return true;
  }

 private:
  CongratsDialog* dialog_;
};

}  // namespace

CursorMark::CursorMark(QWidget* view) : QWidget(view) {
  setObjectName(QStringLiteral("cutCursor"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  resize(2 * kReach + 1, 2 * kReach + 1);
  hide();
}

void CursorMark::showAt(QPoint point) {
  move(point - QPoint(kReach, kReach));
  show();
  raise();
}

void CursorMark::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const int c = kReach;
  // White edge first, the black cross on it; the centre pixel stays open so
  // the point itself shows.
  for (const QRect& arm : {QRect(0, c - 1, c - 1, 3), QRect(c + 2, c - 1, c - 1, 3),
                           QRect(c - 1, 0, 3, c - 1), QRect(c - 1, c + 2, 3, c - 1)}) {
    painter.fillRect(arm, Qt::white);
  }
  for (const QRect& arm :
       {QRect(1, c, c - 2, 1), QRect(c + 2, c, c - 2, 1), QRect(c, 1, 1, c - 2), QRect(c, c + 2, 1, c - 2)}) {
    painter.fillRect(arm, Qt::black);
  }
}

CutGuide::CutGuide(QWidget* view) : QWidget(view) {
  setObjectName(QStringLiteral("cutGuide"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void CutGuide::showFor(QRect block, QPoint cursor, bool vertical, QColor next) {
  const QRect before = geometry();
  const bool changed = !isVisible() || block != before || cursor - block.topLeft() != cursor_ ||
                       vertical != vertical_ || next != next_;
  setGeometry(block);
  cursor_ = cursor - block.topLeft();
  vertical_ = vertical;
  next_ = next;
  if (changed) update();
  show();
}

void CutGuide::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  // The strip on the side that takes the next colour, then the line itself,
  // black and white dashes so that it shows on every face.
  if (vertical_) {
    painter.fillRect(QRect(QPoint(std::max(inside.left(), cursor_.x() - 3), inside.top()),
                           QPoint(cursor_.x() - 1, inside.bottom())),
                     next_);
  } else {
    painter.fillRect(QRect(QPoint(inside.left(), std::max(inside.top(), cursor_.y() - 3)),
                           QPoint(inside.right(), cursor_.y() - 1)),
                     next_);
  }
  QPen white(Qt::white, 1);
  painter.setPen(white);
  const QLine line = vertical_ ? QLine(cursor_.x(), inside.top(), cursor_.x(), inside.bottom())
                               : QLine(inside.left(), cursor_.y(), inside.right(), cursor_.y());
  painter.drawLine(line);
  QPen dashes(Qt::black, 1, Qt::CustomDashLine);
  dashes.setDashPattern({3, 3});
  painter.setPen(dashes);
  painter.drawLine(line);
}

KeyboardPlay::KeyboardPlay(MainWindow& window) : QObject(&window), window_(window), view_(window.view()) {
  SurfaceView* view = window.view();
  guide_ = new CutGuide(view);
  guide_->stackUnder(window.titlePicture());
  mark_ = new CursorMark(view);
  mark_->stackUnder(window.titlePicture());
  // The board takes the keys from start-up, with no click first.
  view->setFocusPolicy(Qt::StrongFocus);
  view->setFocus(Qt::OtherFocusReason);
  view->setMouseTracking(true);
  view->installEventFilter(this);
  for (QObject* child : view->children()) {
    if (child->isWidgetType()) child->installEventFilter(this);
  }

  // Window shortcuts, not menu ones: nothing prints beside the captions.
  auto* newGame = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), &window);
  connect(newGame, &QShortcut::activated, this, [this] { window_.startAction()->trigger(); });
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &window);
  connect(quit, &QShortcut::activated, this, [this] { window_.endAction()->trigger(); });
  watchMenus();
}

void KeyboardPlay::watchMenus() {
  // A menu closed by Escape, or the title shown by Alt+A, leaves the menu bar
  // holding the keys: the board's keys, the title's Escape among them, would
  // need a second Escape first.
  const auto giveBack = [this] {
    QTimer::singleShot(0, this, [this] {
      QWidget* view = window_.view();
      if (!view || QApplication::activePopupWidget()) return;
      if (QApplication::focusWidget() == window_.menuBar()) view->setFocus(Qt::OtherFocusReason);
    });
  };
  connect(window_.gameMenu(), &QMenu::aboutToHide, this, giveBack);
  connect(window_.optionMenu(), &QMenu::aboutToHide, this, giveBack);
  connect(window_.aboutAction(), &QAction::triggered, this, giveBack);
  // The Alt of Alt+A may reach the menu bar only after the title is up.
  window_.menuBar()->installEventFilter(this);
}

bool KeyboardPlay::boardKey(QKeyEvent* event) {
  const int key = event->key();
  game::Form1& form = window_.form();
  PictureWidget* title = window_.titlePicture();

  // The title picture takes only the keys that close it.
  if (form.Image2.visible()) {
    if (plain(event, false) && (isCutKey(key) || key == Qt::Key_Escape)) {
      if (!event->isAutoRepeat() && title->clicked) title->clicked();
      return true;
    }
    return key == Qt::Key_F1 || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
           key == Qt::Key_Down || key == Qt::Key_C || key == Qt::Key_M;
  }

  if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
    using K = game::CutCursor::Key;
    const K direction = key == Qt::Key_Left    ? K::Left
                        : key == Qt::Key_Right ? K::Right
                        : key == Qt::Key_Up    ? K::Up
                                               : K::Down;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
      if (keyHeard) keyHeard();
      // A jump shows a hidden cursor first, then goes on to the next block.
      if (!cursor_.visible()) arrow(direction, false);
      guideOn_ = true;
      cursor_.setBounds(window_.form());
      cursor_.jump(window_.form(), direction);
      moved();
      return true;
    }
    if (!plain(event, true)) return false;
    if (keyHeard) keyHeard();
    arrow(direction, (event->modifiers() & Qt::ShiftModifier) != 0);
    return true;
  }
  if (key == Qt::Key_M && plain(event, true) && (event->modifiers() & Qt::ShiftModifier)) {
    if (keyHeard) keyHeard();
    if (!event->isAutoRepeat() && toggleCues) toggleCues();
    return true;
  }
  if (!plain(event, false)) return false;
  if (keyHeard) keyHeard();
  if (isCutKey(key)) {
    if (event->isAutoRepeat()) return true;
    if (!cursor_.visible()) {
      // Nothing to cut at yet: the key shows where the cut would go, as a
      // first arrow does.
      arrow(game::CutCursor::Key::Left, false);
      return true;
    }
    game::Form1& f = window_.form();
    const game::Refusal why = game::refusalAt(f, cursor_.x(), cursor_.y());
    // The press's own beep and caption say it when the last slot is taken.
    const bool pressSaysIt =
        f.blockCount == game::Form1::kBlockLimit - 1 &&
        f.CuttableSlotAt(static_cast<float>(cursor_.x()), static_cast<float>(cursor_.y())) != 0;
    // The same path a left press on the board takes.
    SurfaceView* view = window_.view();
    if (view->pressed) view->pressed(game::kLeftButton, 0, cursor_.x(), cursor_.y());
    if (why != game::Refusal::None && !pressSaysIt) {
      // A refused press does nothing at all; from the keyboard it says so.
      window_.host().beep();
      if (refused) refused(why);
    }
    return true;
  }
  switch (key) {
    case Qt::Key_Home:
      if (!cursor_.visible()) arrow(game::CutCursor::Key::Left, false);
      guideOn_ = true;
      cursor_.centre(window_.form());
      moved();
      return true;
    case Qt::Key_G:
      if (event->isAutoRepeat()) return true;
      guideOn_ = !guideOn_;
      placeGuide();
      if (guideToggled) guideToggled(guideOn_);
      return true;
    case Qt::Key_H:
      if (!event->isAutoRepeat() && helpAsked) helpAsked();
      return true;
    case Qt::Key_C:
      if (!event->isAutoRepeat() && window_.statusLabel()->clicked) window_.statusLabel()->clicked();
      return true;
    case Qt::Key_F1:
      window_.aboutAction()->trigger();
      return true;
    case Qt::Key_M:
      if (!event->isAutoRepeat() && toggleMarks) toggleMarks();
      return true;
    default:
      return false;
  }
}

void KeyboardPlay::arrow(game::CutCursor::Key direction, bool shift) {
  cursor_.setBounds(window_.form());
  std::optional<std::pair<int, int>> start;
  if (lastPointer_) start = std::make_pair(lastPointer_->x(), lastPointer_->y());
  if (!cursor_.visible()) pointerAtShow_ = QCursor::pos();
  cursor_.arrow(direction, shift, start);
  moved();
}

void KeyboardPlay::moved() {
  placeMark();
  placeGuide();
  if (cursorMoved) cursorMoved();
}

void KeyboardPlay::placeMark() {
  mark_->showAt(QPoint(cursor_.x(), cursor_.y()));
  mark_->stackUnder(window_.titlePicture());
}

void KeyboardPlay::placeGuide() {
  const game::Form1& form = window_.form();
  const int slot = guideOn_ && cursor_.visible() ? game::blockAt(form, cursor_.x(), cursor_.y()) : 0;
  if (slot == 0 || game::refusalAt(form, cursor_.x(), cursor_.y()) != game::Refusal::None) {
    guide_->hide();
    return;
  }
  const game::Block& b = form.BlockTable(slot);
  const QRect block(QPoint(static_cast<int>(b.left), static_cast<int>(b.top)),
                    QPoint(static_cast<int>(b.right), static_cast<int>(b.bottom)));
  guide_->showFor(block, QPoint(cursor_.x(), cursor_.y()), game::Form1::CutsVertically(b),
                  qtColour(forms::kLightBlue + form.NextColourIndex()));
  guide_->stackUnder(mark_);
}

void KeyboardPlay::refresh() {
  if (cursor_.visible()) placeGuide();
}

void KeyboardPlay::hideCursor() {
  if (!cursor_.visible()) return;
  cursor_.hide();
  mark_->hide();
  guide_->hide();
}

bool KeyboardPlay::eventFilter(QObject* watched, QEvent* event) {
  const QObject* view = view_.data();
  switch (event->type()) {
    case QEvent::KeyPress:
      if (watched == view) return boardKey(static_cast<QKeyEvent*>(event));
      break;
    case QEvent::MouseButtonPress:
      hideCursor();
      break;
    case QEvent::MouseMove:
      if (watched == view) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPoint at = move->position().toPoint();
        const game::Form1& form = window_.form();
        if (at.x() >= form.boardLeft && at.x() <= form.boardRight && at.y() >= form.boardTop &&
            at.y() <= form.boardBottom) {
          lastPointer_ = at;
        }
        // Windows appearing send moves where the pointer already was; only a real move hides the cursor.
        if (move->globalPosition().toPoint() != pointerAtShow_) hideCursor();
      }
      break;
    case QEvent::FocusIn:
      if (watched == view && focusGained) focusGained();
      // While the title is up the menu bar has nothing to do with the keys but open a menu.
      if (view && watched == window_.menuBar() && window_.form().Image2.visible()) {
        QTimer::singleShot(0, this, [this] {
          QWidget* board = window_.view();
          if (board && window_.form().Image2.visible() && !QApplication::activePopupWidget() &&
              QApplication::focusWidget() == window_.menuBar())
            board->setFocus(Qt::OtherFocusReason);
        });
      }
      break;
    case QEvent::ChildAdded:
      if (watched == view) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) child->installEventFilter(this);
      }
      break;
    default:
      break;
  }
  return false;
}

void installDialogKeys(CongratsDialog* dialog) { new DialogKeys(dialog); }

}  // namespace porteno
