// The window-level services the game asks of the page.
#pragma once

#include "forms/host.h"

namespace porteno::web {

// The page's window is the menu bar and the client area; the dialog, a
// framed picture with a title bar, is laid out by the page beside it.
inline constexpr int kMenuBarHeight = 22;
inline constexpr int kDialogFrame = 3;
inline constexpr int kDialogTitleHeight = 18;

class WebHost : public forms::Host {
 public:
  forms::WindowState windowState() const override { return forms::WindowState::Normal; }
  forms::TwipsRect windowRect() const override;
  // The page places itself; the game's centring has nothing to move.
  void moveWindow(double, double) override {}
  double screenWidth() const override;
  double screenHeight() const override;
  void setBusy(bool busy) override;
  void beep() override;
  void quit() override;
  void createDialog() override { dialog_ = true; }
  bool dialogExists() const override { return dialog_; }
  forms::TwipsRect dialogRect() const override;
  void setDialogLeft(double left) override { dialogLeft_ = left; }
  void setDialogTop(double top) override { dialogTop_ = top; }
  // A page cannot wait for a click: the dialog goes up and this returns.
  // Its click comes back through dialogClosed(), which delivers the
  // notification the desktop's modal loop delivers on closing.
  void showDialogModal() override;

  bool dialogShown() const { return shown_; }
  // Whether the dialog had been up; the dialog is gone afterwards.
  bool dialogClosed();

 private:
  bool dialog_ = false;
  bool shown_ = false;
  double dialogLeft_ = 0;
  double dialogTop_ = 0;
};

}  // namespace porteno::web
