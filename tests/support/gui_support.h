// Shared pieces of the front-end tests: a repeatable random source, a shown
// main window, real input through the window system and pixel comparisons.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/random.h"
#include "game/form1.h"
#include "qt/main_window.h"

class QWidget;

namespace gui_testing {

// The same layouts on every run: the clock seeding at start-up is ignored.
class FixedRandom : public forms::RandomSource {
 public:
  explicit FixedRandom(std::uint64_t seed) : random_(seed) {}
  void seedFromClock() override {}
  double next() override { return random_.next(); }

 private:
  forms::ClockRandom random_;
};

// Pixels of a widget as they reach the screen, in device pixels.
QImage grabbed(QWidget* widget);

// Same size and the same RGB at every pixel; lists the first differences.
::testing::AssertionResult SamePixels(const QImage& actual, const QImage& expected);

// Some pixel is at least two thirds of the way from the background to `ink`:
// antialiased text in that colour was drawn.
bool hasInk(const QImage& image, QRgb background, QRgb ink);

// The colour a display colour number stands for, as a QImage pixel.
QRgb rgbOf(int displayColour);
QString hex(QRgb rgb);

// A point where a left press cuts now (inside a block of another colour than
// the next one, at least 4 units from its edges), or nothing.
std::optional<QPoint> cuttablePoint(const game::Form1& form);

// Slots 1 to 199 of the block table.
std::vector<game::Block> allSlots(const game::Form1& form);

// Every view pixel that no visible control covers shows the surface; at a
// device pixel ratio r each surface pixel is an r x r block of its colour.
::testing::AssertionResult ScreenShowsSurface(porteno::MainWindow& window);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  porteno::MainWindow& window() { return *window_; }
  game::Form1& form() { return window_->form(); }

  // A control of the view by object name.
  QWidget* control(const char* name) const;
  // The two gauge marks: index 0 "Under", 1 "Over".
  QWidget* gaugeMark(int index) const;

  // Real input: the event enters at the top-level window and Qt delivers it
  // to whatever lies at that point, a control or the board.
  void press(QPoint viewPoint, Qt::MouseButton button = Qt::LeftButton);
  void release(QPoint viewPoint, Qt::MouseButton button = Qt::LeftButton);
  void click(QPoint viewPoint, Qt::MouseButton button = Qt::LeftButton);
  void clickOn(QWidget* widget, QPoint local);
  // One cut by a click, so that a new layout can be told from the game in play.
  void cutSomewhere();

  FixedRandom random_{20240611};
  std::unique_ptr<porteno::MainWindow> window_;
};

}  // namespace gui_testing
