// Faults a player meets on a real desktop: other mouse buttons, small
// screens and absurd sizes from the platform.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <cmath>

#include "auto_player.h"
#include "gui_support.h"
#include "qt/congrats_dialog.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

using Buttons = WindowTest;
using AbsurdScale = WindowTest;

void clickWith(QWidget* widget, QPoint local, Qt::MouseButton button) {
  QTest::mouseClick(widget->window()->windowHandle(), button, {}, widget->mapTo(widget->window(), local));
}

TEST_F(Buttons, OnlyTheLeftButtonClicksTheControls) {
  QLabel* status = window().statusLabel();
  QWidget* title = window().titlePicture();
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(static_cast<int>(button));
    clickWith(status, QPoint(10, 9), button);
    EXPECT_EQ(status->text(), " 0_click") << "the regions were counted";

    window().aboutAction()->trigger();
    clickWith(title, QPoint(60, 60), button);
    EXPECT_TRUE(title->isVisible()) << "the title picture was hidden";
    clickWith(title, QPoint(60, 60), Qt::LeftButton);
    ASSERT_FALSE(title->isVisible());
  }
  clickWith(status, QPoint(10, 9), Qt::LeftButton);
  EXPECT_EQ(status->text(), " 6 Areas");
}

TEST_F(Buttons, OnlyTheLeftButtonClosesTheDialog) {
  int shown = 0;
  bool stayedOpen = false;
  window().host().dialogShown = [&](porteno::CongratsDialog* up) {
    ++shown;
    clickWith(up, QPoint(3, 128), Qt::RightButton);
    clickWith(up, QPoint(130, 60), Qt::MiddleButton);
    stayedOpen = up->isVisible();
    clickWith(up, QPoint(3, 128), Qt::LeftButton);
    if (up->isVisible()) {
      ADD_FAILURE() << "a left click did not close the dialog";
      up->reject();
    }
  };
  for (int move = 0; move < 200 && shown == 0; ++move) {
    const std::optional<std::pair<int, int>> cut = testing_support::nextCut(form());
    ASSERT_TRUE(cut) << "the player is stuck after " << move << " cuts";
    window().view()->pressed(1, 0, cut->first, cut->second);
  }
  ASSERT_EQ(shown, 1);
  EXPECT_TRUE(stayedOpen) << "a right or middle click closed the dialog";
}

using SmallScreen = WindowTest;

// The centring formula can put the window off a screen smaller than itself
// (at -66,-68 on 320 x 240): the title bar and the menus must stay reachable.
TEST_F(SmallScreen, TheFrameCornerStaysOnTheAvailableArea) {
  const QRect area = window().screen()->availableGeometry();
  struct Case {
    const char* what;
    QPoint asked;
    QPoint expected;
  };
  const Case cases[] = {
      {"inside", area.topLeft() + QPoint(100, 50), area.topLeft() + QPoint(100, 50)},
      {"above and left", area.topLeft() + QPoint(-66, -68), area.topLeft()},
      {"left only", area.topLeft() + QPoint(-5, 40), area.topLeft() + QPoint(0, 40)},
      {"past the far corner", area.bottomRight() + QPoint(30, 30), area.bottomRight()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window().host().moveWindow(15.0 * c.asked.x(), 15.0 * c.asked.y());
    QApplication::processEvents();
    EXPECT_EQ(window().frameGeometry().topLeft(), c.expected);
  }
}

// Run with QT_SCALE_FACTOR=0 and =nan: whatever the platform reports, the
// sizes the game is given are finite and no larger than a screen can be.
TEST_F(AbsurdScale, HostSizesAreCheckedBeforeUse) {
  porteno::QtHost& host = window().host();
  for (double size :
       {host.screenWidth(), host.screenHeight(), host.windowRect().width, host.windowRect().height}) {
    EXPECT_TRUE(std::isfinite(size));
    EXPECT_GE(size, 0);
    EXPECT_LE(size, 15.0 * porteno::kLargestScreenPixels);
  }
  const forms::TwipsRect frame = host.windowRect();
  EXPECT_TRUE(std::isfinite(frame.left) && std::isfinite(frame.top));
  // The game's own use of them: start-up centring and a cut still run.
  form().Form_Load();
  if (const std::optional<QPoint> point = cuttablePoint(form()))
    window().view()->pressed(1, 0, point->x(), point->y());
  EXPECT_GE(form().blockCount, 6);
}

}  // namespace
}  // namespace gui_testing
