// The window-level services the game asks of the desktop.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "forms/host.h"

class QScreen;
class QWidget;

namespace porteno {

class CongratsDialog;

class QtHost : public forms::Host {
 public:
  QtHost(QWidget* window, QString dialogCaption);
  ~QtHost() override;
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  forms::WindowState windowState() const override;
  forms::TwipsRect windowRect() const override;
  void moveWindow(double left, double top) override;
  double screenWidth() const override;
  double screenHeight() const override;
  void setBusy(bool busy) override;
  void beep() override;
  void quit() override;
  void createDialog() override;
  bool dialogExists() const override;
  forms::TwipsRect dialogRect() const override;
  void setDialogLeft(double left) override;
  void setDialogTop(double top) override;
  void showDialogModal() override;

  // Runs just before the modal loop, so the screen shows what the game drew.
  std::function<void()> aboutToShowDialog;
  // The main window becomes active again when the dialog closes.
  std::function<void()> activatedInside;
  // Called with the dialog once it is up; tests use it to look and click.
  std::function<void(CongratsDialog*)> dialogShown;
  // Called on each beep; tests count them.
  std::function<void()> beeped;
  CongratsDialog* dialog() const;

  // The frame the window manager said it will add, for the time before the
  // window maps and Qt knows it.
  void setFrameEstimate(QMargins margins) { frameEstimate_ = margins; }

 private:
  const QScreen* screen() const;

  QWidget* window_;
  QString dialogCaption_;
  QPointer<CongratsDialog> dialog_;
  bool busy_ = false;
  std::optional<QMargins> frameEstimate_;
  bool waitCursorShown_ = false;
};

// No screen or window is wider or taller than this, in logical pixels; a
// size beyond it comes from an unusable scale factor.
inline constexpr int kLargestScreenPixels = 1 << 16;

// Twips from logical pixels and back, to the nearest pixel.
double toTwips(int pixels);
int toPixels(double twips);

}  // namespace porteno
