// The window-level services the game asks of the desktop.
#include "qt/qt_host.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "qt/congrats_dialog.h"

namespace porteno {

double toTwips(int pixels) { return pixels * forms::kTwipsPerPixel; }

namespace {

// A rectangle's size as the platform reports it, or 0 when no screen can be
// that size: an unusable scale factor gives corners far apart (or reversed),
// whose difference does not even fit an int.
int checkedExtent(int first, int last) {
  const qint64 extent = static_cast<qint64>(last) - first + 1;
  return extent > 0 && extent <= kLargestScreenPixels ? static_cast<int>(extent) : 0;
}

int checkedCoordinate(int value) { return std::clamp(value, -kLargestScreenPixels, kLargestScreenPixels); }

forms::TwipsRect checkedTwips(const QRect& r) {
  return {toTwips(checkedCoordinate(r.left())), toTwips(checkedCoordinate(r.top())),
          toTwips(checkedExtent(r.left(), r.right())), toTwips(checkedExtent(r.top(), r.bottom()))};
}

}  // namespace

int toPixels(double twips) {
  if (!std::isfinite(twips)) return 0;
  return static_cast<int>(std::lround(std::clamp(twips / forms::kTwipsPerPixel, -1.0e6, 1.0e6)));
}

QtHost::QtHost(QWidget* window, QString dialogCaption)
    : window_(window), dialogCaption_(std::move(dialogCaption)) {}

QtHost::~QtHost() {
  if (waitCursorShown_) QApplication::restoreOverrideCursor();
  delete dialog_.data();
}

forms::WindowState QtHost::windowState() const {
  const Qt::WindowStates state = window_->windowState();
  if (state & Qt::WindowMinimized) return forms::WindowState::Minimized;
  if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) return forms::WindowState::Maximized;
  return forms::WindowState::Normal;
}

forms::TwipsRect QtHost::windowRect() const {
  if (frameEstimate_ && !window_->isVisible()) {
    return checkedTwips(window_->geometry().marginsAdded(*frameEstimate_));
  }
  return checkedTwips(window_->frameGeometry());
}

void QtHost::moveWindow(double left, double top) {
  QPoint corner(toPixels(left), toPixels(top));
  // On a screen smaller than the window the formula puts the title bar and
  // the menus off it: the frame's corner stays on the usable area.
  if (const QScreen* shown = screen()) {
    const QRect area = shown->availableGeometry();
    if (checkedExtent(area.left(), area.right()) > 0 && checkedExtent(area.top(), area.bottom()) > 0) {
      corner.setX(std::clamp(corner.x(), area.left(), area.right()));
      corner.setY(std::clamp(corner.y(), area.top(), area.bottom()));
    }
  }
  // A native window not yet shown is placed by its client area.
  if (frameEstimate_ && !window_->isVisible()) {
    corner += QPoint(frameEstimate_->left(), frameEstimate_->top());
  }
  window_->move(corner);
}

const QScreen* QtHost::screen() const {
  return window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
}

double QtHost::screenWidth() const {
  const QScreen* shown = screen();
  return shown ? checkedTwips(shown->geometry()).width : 0;
}

double QtHost::screenHeight() const {
  const QScreen* shown = screen();
  return shown ? checkedTwips(shown->geometry()).height : 0;
}

void QtHost::setBusy(bool busy) {
  // One setting, not a stack: the last call wins, as nested routines expect.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    // A busy spell mostly ends before the event loop runs again, and then
    // no one could see the cursor, while loading the cursor theme costs
    // milliseconds of start-up: the wait cursor goes up only once the loop
    // runs with the game still busy.
    QTimer::singleShot(0, window_, [this] {
      if (busy_ && !waitCursorShown_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursorShown_ = true;
      }
    });
  } else if (waitCursorShown_) {
    QApplication::restoreOverrideCursor();
    waitCursorShown_ = false;
  }
}

void QtHost::beep() {
  QApplication::beep();
  if (beeped) beeped();
}

void QtHost::quit() {
  // Ends the event loop as soon as this handler returns; no window asks first.
  QCoreApplication::exit(0);
}

void QtHost::createDialog() {
  if (dialog_) return;
  dialog_ = new CongratsDialog(dialogCaption_, window_);
}

CongratsDialog* QtHost::dialog() const { return dialog_.data(); }

bool QtHost::dialogExists() const { return !dialog_.isNull(); }

forms::TwipsRect QtHost::dialogRect() const {
  if (!dialog_) return {};
  forms::TwipsRect frame = checkedTwips(dialog_->frameGeometry());
  if (!dialog_->isVisible()) {
    // Not yet decorated: assume the same frame margins the main window has.
    const forms::TwipsRect outer = checkedTwips(window_->frameGeometry());
    const forms::TwipsRect inner = checkedTwips(window_->geometry());
    const forms::TwipsRect client = checkedTwips(dialog_->geometry());
    frame.width = client.width + std::max(0.0, outer.width - inner.width);
    frame.height = client.height + std::max(0.0, outer.height - inner.height);
  }
  return frame;
}

void QtHost::setDialogLeft(double left) {
  if (dialog_) dialog_->move(toPixels(left), dialog_->frameGeometry().y());
}

void QtHost::setDialogTop(double top) {
  if (dialog_) dialog_->move(dialog_->frameGeometry().x(), toPixels(top));
}

void QtHost::showDialogModal() {
  if (!dialog_) return;
  CongratsDialog* shown = dialog_;
  if (aboutToShowDialog) aboutToShowDialog();
  if (dialogShown) QTimer::singleShot(0, shown, [this, shown] { dialogShown(shown); });
  shown->exec();
  delete shown;
  // The keyboard comes back to the main window. With no window manager the
  // X focus may already sit on it (given while the dialog blocked it), so
  // no focus event ever tells Qt: Qt is told here.
  window_->activateWindow();
  QApplication::setActiveWindow(window_);
  // Back in the main window: that is the notification bound to a new game.
  if (activatedInside) activatedInside();
}

}  // namespace porteno
