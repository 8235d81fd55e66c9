// Faults a player meets on a real desktop: other mouse buttons, small
// screens and absurd sizes from the platform.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "auto_player.h"
#include "gui_support.h"
#include "qt/congrats_dialog.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

using Buttons = WindowTest;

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

}  // namespace
}  // namespace gui_testing
