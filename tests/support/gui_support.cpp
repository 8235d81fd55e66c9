/*
 * Drives a real window with synthetic mouse input and checks what it paints. The fixture shows a
 * porteno::MainWindow, maps points of its view to top-level coordinates and sends the events
 * there. The checks grab widgets into RGB32 images and compare them with the form's surface or
 * another image, leaving out the alpha byte. A failed comparison counts each wrong pixel but lists
 * just the first eight.
 */
#include "gui_support.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "forms/colours.h"
#include "qt/control_widgets.h"
#include "qt/display_colour.h"
#include "qt/surface_view.h"

namespace gui_testing {

QImage grabbed(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QRgb rgbOf(int displayColour) { return porteno::qtRgb(displayColour); }

// QRgb carries alpha in its top byte; the mask keeps the text at six digits, so 0xFF00AA10 prints
// as 00AA10.
QString hex(QRgb rgb) { return QString::asprintf("%06X", rgb & 0xFFFFFF); }

::testing::AssertionResult SamePixels(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                         << ", expected " << expected.width() << "x" << expected.height();
  }
  int wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      const QRgb got = actual.pixel(x, y) & 0xFFFFFF;
      const QRgb want = expected.pixel(x, y) & 0xFFFFFF;
      if (got == want) continue;
      if (wrong < 8)
        first << " (" << x << "," << y << ") " << hex(got).toStdString() << " not " << hex(want).toStdString()
              << ";";
      ++wrong;
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ:" << first.str();
}

namespace {

// Sum of the channel differences, from 0 for equal colours to 765 between black and white.
int distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

}  // namespace

bool hasInk(const QImage& image, QRgb background, QRgb ink) {
  const int full = distance(background, ink);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Black ink on white gives full = 765, so a pixel must be within 255 of black: grey
      // (85,85,85) just passes, (86,86,86) does not.
      if (3 * distance(image.pixel(x, y), ink) <= full) return true;
    }
  }
  return false;
}

std::optional<QPoint> cuttablePoint(const game::Form1& form) {
  for (int slot = 1; slot <= form.blockCount && slot <= game::BlockSlots::kSlots; ++slot) {
    const game::Block& b = form.BlockTable(slot);
    // Block colours count from 0 and nextColour from 9, so nextColour 11 rules out blocks of
    // colour 2.
    if (static_cast<int>(b.colour) == form.nextColour - 9) continue;
    const int x = static_cast<int>(std::floor((b.left + b.right) / 2));
    const int y = static_cast<int>(std::floor((b.top + b.bottom) / 2));
    // The midpoint is floored: a block from 7 to 15 gives 11 with 4 units on both sides and
    // passes, while 7 to 14 gives 10 with 3 on the left and is passed over.
    if (x - b.left >= 4 && b.right - x >= 4 && y - b.top >= 4 && b.bottom - y >= 4) return QPoint(x, y);
  }
  return std::nullopt;
}

std::vector<game::Block> allSlots(const game::Form1& form) {
  std::vector<game::Block> table;
  for (int slot = 1; slot <= game::BlockSlots::kSlots; ++slot) table.push_back(form.BlockTable(slot));
  return table;
}

::testing::AssertionResult ScreenShowsSurface(porteno::MainWindow& window) {
  porteno::SurfaceView* view = window.view();
  const forms::Surface& surface = window.form().surface;
  const QImage screen = grabbed(view);
  const int ratio = static_cast<int>(std::lround(view->grab().devicePixelRatio()));
  if (screen.width() != surface.width() * ratio || screen.height() != surface.height() * ratio) {
    return ::testing::AssertionFailure()
           << "view grabs as " << screen.width() << "x" << screen.height() << " for a " << surface.width()
           << "x" << surface.height() << " surface at ratio " << ratio;
  }
  std::vector<QRect> covered;
  // Child geometry is in the view's logical units, the same scale as x and y below, so the test
  // for covered points needs no ratio.
  for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isHidden()) covered.push_back(child->geometry());
  }
  int wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      if (std::any_of(covered.begin(), covered.end(), [&](const QRect& r) { return r.contains(x, y); }))
        continue;
      const QRgb want = rgbOf(surface.pixel(x, y));
      for (int dy = 0; dy < ratio; ++dy) {
        for (int dx = 0; dx < ratio; ++dx) {
          const QRgb got = screen.pixel(x * ratio + dx, y * ratio + dy) & 0xFFFFFF;
          if (got == (want & 0xFFFFFF)) continue;
          if (wrong < 8) {
            first << " (" << x << "," << y << ")+(" << dx << "," << dy << ") shows " << hex(got).toStdString()
                  << " not " << hex(want).toStdString() << ";";
          }
          ++wrong;
        }
      }
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " screen pixels differ from the surface:" << first.str();
}

void WindowTest::SetUp() {
  window_ = std::make_unique<porteno::MainWindow>(random_);
  window_->show();
  // Both waits must succeed before input is sent; a failed ASSERT here makes GoogleTest skip the
  // test body, though TearDown still runs.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QApplication::processEvents();
}

void WindowTest::TearDown() {
  // The window goes first, while random_, which it was built with, still exists.
  window_.reset();
  QApplication::processEvents();
}

QWidget* WindowTest::control(const char* name) const {
  return window_->view()->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

QWidget* WindowTest::gaugeMark(int index) const { return control(index == 0 ? "Image1_0" : "Image1_1"); }

namespace {

QPoint inTopLevel(QWidget* widget, QPoint local) { return widget->mapTo(widget->window(), local); }

}  // namespace

void WindowTest::press(QPoint viewPoint, Qt::MouseButton button) {
  QTest::mousePress(window_->windowHandle(), button, {}, inTopLevel(window_->view(), viewPoint));
}

void WindowTest::release(QPoint viewPoint, Qt::MouseButton button) {
  QTest::mouseRelease(window_->windowHandle(), button, {}, inTopLevel(window_->view(), viewPoint));
}

void WindowTest::click(QPoint viewPoint, Qt::MouseButton button) {
  QTest::mouseClick(window_->windowHandle(), button, {}, inTopLevel(window_->view(), viewPoint));
}

// Uses the widget's own top-level window rather than window_, so a widget in a separate dialog can
// be clicked too.
void WindowTest::clickOn(QWidget* widget, QPoint local) {
  QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, inTopLevel(widget, local));
}

void WindowTest::cutSomewhere() {
  const std::optional<QPoint> point = cuttablePoint(form());
  ASSERT_TRUE(point) << "no block can be cut";
  // A cut splits one block in two, so the count must rise by exactly one. A failed ASSERT leaves
  // this helper but does not by itself stop the calling test.
  const int before = form().blockCount;
  click(*point);
  ASSERT_EQ(form().blockCount, before + 1);
}

}  // namespace gui_testing
