// Playing with the keyboard alone: the play layer's keys, cut cursor and guide on the desktop.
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

#include "qt/congrats_dialog.h"
#include "qt/control_widgets.h"
#include "qt/display_colour.h"
#include "qt/main_window.h"
#include "qt/results_window.h"
#include "qt/surface_view.h"

namespace porteno {

namespace {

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
    const play::Reply reply = play::dialogKey(keyPressOf(key));
    if (!reply.taken) return false;
    // Taken here so that the dialog's own Escape never rejects it.
    key->accept();
    if (event->type() == QEvent::KeyPress && reply.command == play::Command::CloseDialog)
      dialog_->form().Form_Click();
    return true;
  }

 private:
  CongratsDialog* dialog_;
};

}  // namespace

play::KeyPress keyPressOf(const QKeyEvent* event) {
  play::KeyPress press;
  using K = play::Key;
  switch (event->key()) {
    case Qt::Key_Left:
      press.key = K::Left;
      break;
    case Qt::Key_Right:
      press.key = K::Right;
      break;
    case Qt::Key_Up:
      press.key = K::Up;
      break;
    case Qt::Key_Down:
      press.key = K::Down;
      break;
    case Qt::Key_Space:
      press.key = K::Space;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      press.key = K::Enter;
      break;
    case Qt::Key_Escape:
      press.key = K::Escape;
      break;
    case Qt::Key_Home:
      press.key = K::Home;
      break;
    case Qt::Key_F1:
      press.key = K::F1;
      break;
    case Qt::Key_C:
      press.key = K::C;
      break;
    case Qt::Key_F:
      press.key = K::F;
      break;
    case Qt::Key_G:
      press.key = K::G;
      break;
    case Qt::Key_H:
      press.key = K::H;
      break;
    case Qt::Key_M:
      press.key = K::M;
      break;
    case Qt::Key_N:
      press.key = K::N;
      break;
    case Qt::Key_Q:
      press.key = K::Q;
      break;
    case Qt::Key_P:
      press.key = K::P;
      break;
    case Qt::Key_R:
      press.key = K::R;
      break;
    case Qt::Key_D:
      press.key = K::D;
      break;
    default:
      press.key = K::Other;
      break;
  }
  const Qt::KeyboardModifiers mods = event->modifiers();
  press.shift = (mods & Qt::ShiftModifier) != 0;
  press.ctrl = (mods & Qt::ControlModifier) != 0;
  press.alt = (mods & (Qt::AltModifier | Qt::MetaModifier)) != 0;
  press.autoRepeat = event->isAutoRepeat();
  press.text = event->text().toStdString();
  return press;
}

FillsWidget::FillsWidget(QWidget* view) : QWidget(view) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void FillsWidget::setFills(play::Fills fills, QPoint origin) {
  if (fills == fills_ && origin == origin_) return;
  fills_ = std::move(fills);
  origin_ = origin;
  update();
}

void FillsWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  for (const play::Fill& f : fills_)
    painter.fillRect(QRect(f.x - origin_.x(), f.y - origin_.y(), f.width, f.height), qtColour(f.colour));
}

CursorMark::CursorMark(QWidget* view) : FillsWidget(view) {
  setObjectName(QStringLiteral("cutCursor"));
  resize(2 * kReach + 1, 2 * kReach + 1);
  play::Fills fills;
  play::crosshairFills(kReach, kReach, fills);
  setFills(std::move(fills), QPoint(0, 0));
}

void CursorMark::showAt(QPoint point) {
  const play::Box box = play::crosshairBox(point.x(), point.y());
  move(box.left, box.top);
  show();
  raise();
}

CutGuide::CutGuide(QWidget* view) : FillsWidget(view) { setObjectName(QStringLiteral("cutGuide")); }

void CutGuide::showFor(const play::Guide& guide) {
  if (!guide.shown) {
    hide();
    return;
  }
  const play::Box& b = guide.block;
  setGeometry(b.left, b.top, b.width, b.height);
  if (!(guide == shown_)) {
    play::Fills fills;
    play::guideFills(guide, fills);
    setFills(std::move(fills), QPoint(b.left, b.top));
    shown_ = guide;
  }
  show();
}

KeyboardPlay::KeyboardPlay(MainWindow& window, play::Play& play)
    : QObject(&window), window_(window), play_(play), view_(window.view()) {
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
  // What they do is the layer's.
  for (const auto& [sequence, key] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_N), play::Key::N},
                                      std::pair{QKeySequence(Qt::CTRL | Qt::Key_Q), play::Key::Q}}) {
    auto* shortcut = new QShortcut(sequence, &window);
    connect(shortcut, &QShortcut::activated, this, [this, k = key] {
      play::KeyPress press;
      press.key = k;
      press.ctrl = true;
      carryOut(play_.key(press,
                         window_.form().Image2.visible() ? play::Situation::Title : play::Situation::Board));
    });
  }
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
  const bool title = window_.form().Image2.visible();
  const bool wasShown = play_.cursor().visible();
  const play::Reply reply =
      play_.key(keyPressOf(event), title ? play::Situation::Title : play::Situation::Board);
  // Where the pointer was when the cursor came: a move of the pointer itself hides it again.
  if (!wasShown && play_.cursor().visible()) pointerAtShow_ = QCursor::pos();
  if (reply.taken && !title && keyHeard) keyHeard();
  carryOut(reply);
  return reply.taken;
}

void KeyboardPlay::carryOut(const play::Reply& reply) {
  SurfaceView* view = window_.view();
  switch (reply.command) {
    case play::Command::Cut:
      // The same path a left press on the board takes.
      if (view->pressed) view->pressed(game::kLeftButton, 0, reply.x, reply.y);
      break;
    case play::Command::CountRegions:
      if (window_.statusLabel()->clicked) window_.statusLabel()->clicked();
      break;
    case play::Command::CloseTitle:
      if (window_.titlePicture()->clicked) window_.titlePicture()->clicked();
      break;
    case play::Command::ShowTitle:
      window_.aboutAction()->trigger();
      break;
    case play::Command::NewGame:
      window_.startAction()->trigger();
      break;
    case play::Command::Quit:
      window_.endAction()->trigger();
      break;
    case play::Command::ToggleFigures:
      window_.numericAction()->trigger();
      break;
    case play::Command::OpenMenu:
      // From there on the menu is Qt's own.
      play_.setOpenMenu(-1);
      window_.menuBar()->setActiveAction(reply.menu == 0 ? window_.gameMenu()->menuAction()
                                                         : window_.optionMenu()->menuAction());
      break;
    case play::Command::ShowResults:
    case play::Command::SameLayoutAgain:
    case play::Command::TodaysLayout:
    case play::Command::ReplayPar:
      if (Results* results = window_.results()) results->command(reply.command);
      break;
    default:
      break;
  }
  if (reply.beep) window_.host().beep();
  if (reply.overlayChanged) {
    placeMark();
    placeGuide();
  }
  if (replied) replied(reply);
}

void KeyboardPlay::placeMark() {
  if (!play_.cursor().visible()) {
    mark_->hide();
    return;
  }
  mark_->showAt(QPoint(play_.cursor().x(), play_.cursor().y()));
  mark_->stackUnder(window_.titlePicture());
}

void KeyboardPlay::placeGuide() {
  guide_->showFor(play_.guide());
  guide_->stackUnder(mark_);
}

void KeyboardPlay::refresh() {
  placeMark();
  placeGuide();
}

bool KeyboardPlay::eventFilter(QObject* watched, QEvent* event) {
  const QObject* view = view_.data();
  switch (event->type()) {
    case QEvent::KeyPress:
      if (watched == view) return boardKey(static_cast<QKeyEvent*>(event));
      break;
    case QEvent::MouseButtonPress:
      if (play_.buttonPressed()) refresh();
      break;
    case QEvent::MouseMove:
      if (watched == view) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPoint at = move->position().toPoint();
        // Windows appearing send moves where the pointer already was; only a real move hides the cursor.
        const bool real = move->globalPosition().toPoint() != pointerAtShow_;
        if (play_.pointerMoved(at.x(), at.y(), real)) refresh();
      }
      break;
    case QEvent::Leave:
      if (watched == view && play_.pointerLeft()) refresh();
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
