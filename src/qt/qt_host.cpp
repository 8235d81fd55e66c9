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
  const QRect frame = window_->frameGeometry();
  return {toTwips(frame.x()), toTwips(frame.y()), toTwips(frame.width()), toTwips(frame.height())};
}

void QtHost::moveWindow(double left, double top) { window_->move(toPixels(left), toPixels(top)); }

double QtHost::screenWidth() const {
  const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
  return screen ? toTwips(screen->geometry().width()) : 0;
}

double QtHost::screenHeight() const {
  const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
  return screen ? toTwips(screen->geometry().height()) : 0;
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

void QtHost::beep() { QApplication::beep(); }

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
  QRect frame = dialog_->frameGeometry();
  if (!dialog_->isVisible()) {
    // Not yet decorated: assume the same frame margins the main window has.
    const QRect outer = window_->frameGeometry();
    const QRect inner = window_->geometry();
    frame = QRect(frame.topLeft(), dialog_->size()).adjusted(0, 0, outer.width() - inner.width(),
                                                              outer.height() - inner.height());
  }
  return {toTwips(frame.x()), toTwips(frame.y()), toTwips(frame.width()), toTwips(frame.height())};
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
  // Back in the main window: that is the notification bound to a new game.
  if (activatedInside) activatedInside();
}

}  // namespace porteno
