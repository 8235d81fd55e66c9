// A recording host and a scripted random source for driving the game with no display.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "forms/host.h"
#include "forms/random.h"

namespace testing_support {

class FakeHost : public forms::Host {
 public:
  forms::WindowState state = forms::WindowState::Normal;
  forms::TwipsRect window{1380, 600, 6885, 6015};
  double screenW = 19200;
  double screenH = 10800;
  forms::TwipsRect dialog{945, 1230, 3975, 2445};

  int beeps = 0;
  int quits = 0;
  int busyOn = 0;
  int busyOff = 0;
  bool busy = false;
  int dialogsCreated = 0;
  int dialogsShown = 0;
  bool dialogAlive = false;
  std::vector<std::string> log;  // "busy+", "busy-", "beep", "quit", "create", "left", "top", "show"
  // The dialog's rectangle each time it was shown.
  std::vector<forms::TwipsRect> shownAt;
  // Runs while the dialog is "up", before showDialogModal returns.
  std::function<void()> whileDialogUp;

  forms::WindowState windowState() const override { return state; }
  forms::TwipsRect windowRect() const override { return window; }
  void moveWindow(double left, double top) override {
    window.left = left;
    window.top = top;
  }
  double screenWidth() const override { return screenW; }
  double screenHeight() const override { return screenH; }
  void setBusy(bool on) override {
    busy = on;
    (on ? busyOn : busyOff)++;
    log.push_back(on ? "busy+" : "busy-");
  }
  void beep() override {
    ++beeps;
    log.push_back("beep");
  }
  void quit() override {
    ++quits;
    log.push_back("quit");
  }
  void createDialog() override {
    ++dialogsCreated;
    dialogAlive = true;
    dialog.left = 945;
    dialog.top = 1230;
    log.push_back("create");
  }
  bool dialogExists() const override { return dialogAlive; }
  forms::TwipsRect dialogRect() const override { return dialog; }
  void setDialogLeft(double left) override {
    dialog.left = left;
    log.push_back("left");
  }
  void setDialogTop(double top) override {
    dialog.top = top;
    log.push_back("top");
  }
  void showDialogModal() override {
    ++dialogsShown;
    log.push_back("show");
    shownAt.push_back(dialog);
    if (whileDialogUp) whileDialogUp();
    dialogAlive = false;  // a click closed and destroyed it
  }
};

// Hands out scripted numbers first, then falls back to a seeded generator.
class ScriptedRandom : public forms::RandomSource {
 public:
  explicit ScriptedRandom(std::deque<double> script = {}, std::uint64_t seed = 1)
      : script_(std::move(script)), fallback_(seed) {}
  void push(std::initializer_list<double> values) { script_.insert(script_.end(), values); }
  void seedFromClock() override {
    ++clockSeeds;
    if (drawnAtSeed < 0) drawnAtSeed = drawn;
  }
  double next() override {
    ++drawn;
    if (!script_.empty()) {
      const double v = script_.front();
      script_.pop_front();
      return v;
    }
    return fallback_.next();
  }
  int clockSeeds = 0;
  int drawn = 0;
  // How many numbers had been drawn when the clock seed came; -1 before it.
  int drawnAtSeed = -1;

 private:
  std::deque<double> script_;
  forms::ClockRandom fallback_;
};

}  // namespace testing_support
