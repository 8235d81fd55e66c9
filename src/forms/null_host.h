// A window system that does nothing: the game core runs headless in tools
// and benchmarks, and the Host interface is compiled against in every build.
#pragma once

#include "forms/host.h"

namespace forms {

class NullHost : public Host {
 public:
  WindowState windowState() const override { return WindowState::Normal; }
  // The reference window and dialog frames.
  TwipsRect windowRect() const override { return {0, 0, 6765, 5640}; }
  void moveWindow(double, double) override {}
  double screenWidth() const override { return 19200; }
  double screenHeight() const override { return 10800; }
  void setBusy(bool) override {}
  void beep() override {}
  void quit() override {}
  void createDialog() override {}
  bool dialogExists() const override { return true; }
  TwipsRect dialogRect() const override { return {0, 0, 3975, 2445}; }
  void setDialogLeft(double) override {}
  void setDialogTop(double) override {}
  // Counts the solves the game announced.
  void showDialogModal() override { ++solves; }

  long solves = 0;
};

}  // namespace forms
