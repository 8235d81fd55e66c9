// A whole game in the real window: the automatic player's cuts go in as
// mouse clicks until the congratulations dialog comes up, which is then
// inspected and clicked from inside its modal loop.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <vector>

#include "auto_player.h"
#include "gui_support.h"
#include "qt/congrats_dialog.h"
#include "qt/control_widgets.h"
#include "qt/pictures.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

class WholeGame : public WindowTest {
 protected:
  // Everything about the dialog that can be checked while it is up.
  void inspect(porteno::CongratsDialog* dialog);

  QPoint lastPress_;
  bool released_ = false;
};

void WholeGame::inspect(porteno::CongratsDialog* dialog) {
  EXPECT_EQ(dialog->objectName(), "Form2");
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("たいへんよくできました"));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), dialog);
  EXPECT_EQ(dialog->parentWidget(), &window());

  EXPECT_EQ(dialog->size(), QSize(259, 133));
  EXPECT_EQ(dialog->minimumSize(), QSize(259, 133));
  EXPECT_EQ(dialog->maximumSize(), QSize(259, 133));
  EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);

  // Placed from both outer rectangles, in twips.
  const QRect main = window().frameGeometry();
  const QRect own = dialog->frameGeometry();
  const double left = 15.0 * main.x() + 15.0 * main.width() - 0.7 * (15.0 * own.width());
  const double top = 15.0 * main.y() + (15.0 * main.height() - 15.0 * own.height()) / 3 + 300;
  EXPECT_EQ(own.topLeft(),
            QPoint(static_cast<int>(std::lround(left / 15)), static_cast<int>(std::lround(top / 15))))
      << "main window at " << main.x() << "," << main.y() << " " << main.width() << "x" << main.height();

  // The picture from the corner; its last row and column fall outside.
  const QImage picture = porteno::picture(forms::Picture::Congratulations);
  ASSERT_EQ(picture.size(), QSize(260, 134));
  EXPECT_TRUE(SamePixels(grabbed(dialog), picture.copy(0, 0, 259, 133)));

  // Behind it, the solved board as the last cut and the region count left it.
  EXPECT_TRUE(window().statusLabel()->text().endsWith(" Areas"))
      << window().statusLabel()->text().toStdString();
  EXPECT_TRUE(ScreenShowsSurface(window())) << "the winning cut is on the screen while the dialog is up";

  // The main window takes no input meanwhile.
  const std::vector<game::Block> table = allSlots(form());
  const int count = form().blockCount;
  if (const std::optional<QPoint> point = cuttablePoint(form())) click(*point);
  EXPECT_EQ(form().blockCount, count);
  EXPECT_EQ(allSlots(form()), table);
  QTest::keyClick(window().windowHandle(), Qt::Key_A, Qt::AltModifier);
  EXPECT_FALSE(window().titlePicture()->isVisible()) << "menu commands cannot be chosen";
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(WholeGame, PlayedByMouseUntilTheDialogCongratulates) {
  QPointer<porteno::CongratsDialog> dialog;
  int shown = 0;
  window().host().dialogShown = [&](porteno::CongratsDialog* up) {
    ++shown;
    dialog = up;
    // The button that made the winning cut comes up while the dialog is on screen.
    release(lastPress_);
    released_ = true;
    inspect(up);
    // Anywhere on it: here the background's corner, away from text and face.
    clickOn(up, QPoint(3, 128));
    if (up->isVisible()) {
      ADD_FAILURE() << "a click did not close the dialog";
      up->reject();
    }
  };

  for (int move = 0; move < 200 && shown == 0; ++move) {
    const std::optional<std::pair<int, int>> cut = testing_support::nextCut(form());
    ASSERT_TRUE(cut) << "the player is stuck after " << move << " cuts";
    lastPress_ = QPoint(cut->first, cut->second);
    const int before = form().blockCount;
    released_ = false;
    press(lastPress_);
    if (!released_) release(lastPress_);
    if (shown == 0) {
      ASSERT_EQ(form().blockCount, before + 1)
          << "the click at " << cut->first << "," << cut->second << " did not cut";
      ASSERT_EQ(window().statusLabel()->text(), QString(" %1_click").arg(move + 1));
    }
  }

  ASSERT_EQ(shown, 1);
  EXPECT_TRUE(dialog.isNull()) << "the dialog is destroyed once closed";
  EXPECT_EQ(window().host().dialog(), nullptr);
  // Back in the main window a new game was laid out.
  EXPECT_EQ(form().blockCount, 6);
  EXPECT_EQ(form().BlockTable(7), game::Block{});
  EXPECT_EQ(window().statusLabel()->text(), " 0_click");
  EXPECT_TRUE(ScreenShowsSurface(window()));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // And it can be played: the board takes clicks again.
  ASSERT_NO_FATAL_FAILURE(cutSomewhere());
}

// Each solve creates the dialog anew and its closing destroys it: after many
// solves no dialog is left behind (and the sanitizer build's leak checker
// sees none at exit).
TEST_F(WholeGame, ManySolvesLeaveNoDialogBehind) {
  constexpr int kSolves = 1000;
  int shown = 0;
  std::vector<QPointer<porteno::CongratsDialog>> dialogs;
  window().host().dialogShown = [&](porteno::CongratsDialog* up) {
    ++shown;
    dialogs.emplace_back(up);
    up->form().Form_Click();
  };
  const qsizetype topLevels = QApplication::topLevelWidgets().size();

  for (int solve = 0; solve < kSolves; ++solve) {
    const int before = shown;
    for (int move = 0; move < 200 && shown == before; ++move) {
      const std::optional<std::pair<int, int>> cut = testing_support::nextCut(form());
      ASSERT_TRUE(cut) << "solve " << solve << ": the player is stuck after " << move << " cuts";
      window().view()->pressed(1, 0, cut->first, cut->second);
    }
    ASSERT_EQ(shown, before + 1) << "solve " << solve;
    ASSERT_EQ(form().blockCount, 6) << "closing the dialog lays out a new game";
  }

  EXPECT_EQ(shown, kSolves);
  for (const auto& dialog : dialogs) EXPECT_TRUE(dialog.isNull());
  EXPECT_EQ(window().host().dialog(), nullptr);
  EXPECT_TRUE(window().findChildren<porteno::CongratsDialog*>().isEmpty());
  EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevels);
}

}  // namespace
}  // namespace gui_testing
