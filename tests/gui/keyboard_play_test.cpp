// Playing with the keyboard alone: the cut cursor, the keys for the mouse's
// actions and the keys that must do nothing while a picture or dialog is up.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>

#include <cmath>

#include "aids_support.h"
#include "auto_player.h"
#include "game/cut_cursor.h"
#include "qt/colour_marks.h"
#include "qt/congrats_dialog.h"
#include "qt/control_widgets.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

using Keyboard = WindowTest;

// All of the game's state a key could touch.
struct GameState {
  std::vector<game::Block> blocks;
  std::array<double, 6> areas;
  int blockCount, nextColour, clickX, clickY;
  std::vector<std::uint8_t> pixels;
  QString status;
  bool titleUp;
  bool operator==(const GameState&) const = default;
};

GameState stateOf(porteno::MainWindow& w) {
  game::Form1& f = w.form();
  return {allSlots(f),       f.ColourArea, f.blockCount,       f.nextColour,
          f.clickX,          f.clickY,     f.surface.pixels(), w.statusLabel()->text(),
          f.Image2.visible()};
}

TEST_F(Keyboard, BoardHasTheFocusAndNothingShowsBeforeAKey) {
  EXPECT_EQ(QApplication::focusWidget(), window().view());
  porteno::CursorMark* mark = window().playAids()->keyboard().cursorMark();
  EXPECT_TRUE(mark->isHidden());
  EXPECT_TRUE(window().playAids()->marks().isHidden());
  EXPECT_FALSE(cursorOf(window()).visible());
  // Nothing was added to the menu bar or its captions.
  QStringList captions;
  for (QAction* a : window().menuBar()->actions()) captions << a->text();
  EXPECT_EQ(captions, QStringList({"ゲーム(&G&ｹ)", "オプション(&O&ｵ)", "ポルテノについて(&A&ｱ)"}));
  for (QAction* a : window().gameMenu()->actions()) EXPECT_TRUE(a->shortcut().isEmpty());
  for (QAction* a : window().optionMenu()->actions()) EXPECT_TRUE(a->shortcut().isEmpty());
}

TEST_F(Keyboard, FirstArrowShowsTheCrosshairAtTheCentreAndOnlyThere) {
  const QImage before = grabbed(window().view());
  const GameState state = stateOf(window());
  key(window(), Qt::Key_Down);
  const game::CutCursor& cursor = cursorOf(window());
  ASSERT_TRUE(cursor.visible());
  EXPECT_EQ(QPoint(cursor.x(), cursor.y()), QPoint(172, 176));
  porteno::CursorMark* mark = window().playAids()->keyboard().cursorMark();
  EXPECT_TRUE(mark->isVisible());
  EXPECT_EQ(mark->geometry(), QRect(165, 169, 15, 15));
  EXPECT_EQ(stateOf(window()), state) << "showing the cursor changes nothing in the game";

  // Only the crosshair's box differs, and it holds both black and white.
  const QImage after = grabbed(window().view());
  int black = 0, white = 0;
  for (int y = 0; y < after.height(); ++y) {
    for (int x = 0; x < after.width(); ++x) {
      if (after.pixel(x, y) == before.pixel(x, y)) continue;
      ASSERT_TRUE(mark->geometry().contains(x, y)) << x << "," << y;
      black += after.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
      white += after.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
    }
  }
  EXPECT_GT(black, 12);
  EXPECT_GT(white, 12);
  EXPECT_EQ(after.pixel(172, 176), before.pixel(172, 176)) << "the point itself stays visible";

  key(window(), Qt::Key_Left, Qt::ShiftModifier);
  key(window(), Qt::Key_Up);
  EXPECT_EQ(QPoint(cursor.x(), cursor.y()), QPoint(162, 175));
  EXPECT_EQ(mark->geometry().center(), QPoint(162, 175));
}

TEST_F(Keyboard, MouseOverTheBoardHidesTheCursorWhichReturnsWhereThePointerWas) {
  key(window(), Qt::Key_Down);
  ASSERT_TRUE(cursorOf(window()).visible());
  QTest::mouseMove(window().windowHandle(), window().view()->mapTo(&window(), QPoint(40, 50)));
  QApplication::processEvents();
  EXPECT_FALSE(cursorOf(window()).visible());
  EXPECT_TRUE(window().playAids()->keyboard().cursorMark()->isHidden());
  key(window(), Qt::Key_Down);
  EXPECT_EQ(QPoint(cursorOf(window()).x(), cursorOf(window()).y()), QPoint(40, 50));
  // A button pressed anywhere on the board hides it too, even one that cuts nothing.
  press(QPoint(2, 2), Qt::RightButton);
  EXPECT_FALSE(cursorOf(window()).visible());
  // A button left down would make the next test's moves a drag.
  release(QPoint(2, 2), Qt::RightButton);
}

// Two windows on the same layout: one cuts by keys, the other by presses at
// the same points; state and raster stay equal throughout.
TEST_F(Keyboard, CutByKeyIsTheCutByAPressAtThatPoint) {
  FixedRandom otherRandom{20240611};
  porteno::MainWindow other(otherRandom);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  ASSERT_EQ(stateOf(other), stateOf(window()));
  window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));

  // Both ways through the same steps, then the states must agree.
  int step = 0;
  const auto both = [&](QPoint p) {
    if (!moveCursorTo(window(), p))
      return ::testing::AssertionFailure() << "cursor stuck on the way to " << p.x();
    const QPoint at(cursorOf(window()).x(), cursorOf(window()).y());
    const Qt::Key keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter};
    key(window(), keys[step % 3], step % 3 == 2 ? Qt::KeypadModifier : Qt::NoModifier);
    ++step;
    other.view()->pressed(1, 0, at.x(), at.y());
    if (stateOf(window()) == stateOf(other)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "states differ after the cut at " << at.x() << "," << at.y();
  };
  for (int i = 0; i < 8; ++i) {
    const auto cut = testing_support::nextCut(form());
    ASSERT_TRUE(cut);
    // Refused points too: near a block's edge, the block of the next colour, the board's frame.
    const game::Block& first = form().BlockTable(1);
    ASSERT_TRUE(
        both(QPoint(static_cast<int>(first.left) + 2, static_cast<int>(first.top + first.bottom) / 2)));
    if (const int slot = [&] {
          for (int s = 1; s <= form().blockCount; ++s)
            if (static_cast<int>(form().BlockTable(s).colour) == form().nextColour - 9) return s;
          return 0;
        }()) {
      const game::Block& same = form().BlockTable(slot);
      ASSERT_TRUE(both(QPoint(static_cast<int>(same.left + same.right) / 2,
                              static_cast<int>(same.top + same.bottom) / 2)));
    }
    ASSERT_TRUE(both(QPoint(7, 7)));
    const int before = form().blockCount;
    ASSERT_TRUE(both(QPoint(cut->first, cut->second)));
    ASSERT_EQ(form().blockCount, before + 1);
  }
  EXPECT_TRUE(ScreenShowsSurface(other));

  // At the block limit a cut key is refused as a press is: first the beep
  // and the caption, then nothing at all.
  for (porteno::MainWindow* w : {&window(), &other}) w->form().blockCount = 198;
  const auto cut = testing_support::nextCut(form());
  ASSERT_TRUE(cut);
  for (porteno::MainWindow* w : {&window(), &other}) w->form().blockCount = 199;
  ASSERT_TRUE(both(QPoint(cut->first, cut->second)));
  EXPECT_EQ(window().statusLabel()->text(), QStringLiteral("Limit!! "));
  ASSERT_TRUE(both(QPoint(cut->first, cut->second)));
  EXPECT_EQ(form().blockCount, 200);
  EXPECT_EQ(window().statusLabel()->text(), QStringLiteral("Limit!! "));
}

TEST_F(Keyboard, KeysForTheMouseOnlyActions) {
  // C: the region count, as a click on the status box.
  key(window(), Qt::Key_C);
  EXPECT_TRUE(window().statusLabel()->text().endsWith(" Areas"))
      << window().statusLabel()->text().toStdString();
  // F1: the title picture, as its menu command; Escape, Space and Enter close it.
  for (Qt::Key closing : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Return}) {
    key(window(), Qt::Key_F1);
    ASSERT_TRUE(window().titlePicture()->isVisible());
    key(window(), closing);
    EXPECT_FALSE(window().titlePicture()->isVisible());
  }
  // Ctrl+N: a new game.
  ASSERT_NO_FATAL_FAILURE(cutSomewhere());
  key(window(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(form().blockCount, 6);
  EXPECT_EQ(window().statusLabel()->text(), " 0_click");
  // Ctrl+Q: the quit command; a real quit would end every later test.
  QObject::disconnect(window().endAction(), &QAction::triggered, &window(), nullptr);
  const QSignalSpy quit(window().endAction(), &QAction::triggered);
  key(window(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(quit.count(), 1);
  // The menus' access keys still reach the menu bar from the board.
  key(window(), Qt::Key_O, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([this] { return window().optionMenu()->isVisible(); }, 10000));
  window().optionMenu()->close();
}

TEST_F(Keyboard, WhileTheTitleIsUpTheBoardKeysOnlyCloseIt) {
  key(window(), Qt::Key_Right);
  ASSERT_NO_FATAL_FAILURE(cutSomewhere());
  window().aboutAction()->trigger();
  ASSERT_TRUE(window().titlePicture()->isVisible());
  const GameState state = stateOf(window());
  const bool marksOn = window().playAids()->marks().on();
  const QPoint cursor(cursorOf(window()).x(), cursorOf(window()).y());
  for (Qt::Key k :
       {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_C, Qt::Key_M, Qt::Key_F1}) {
    key(window(), k);
    key(window(), k, Qt::ShiftModifier);
  }
  EXPECT_EQ(stateOf(window()), state);
  EXPECT_EQ(window().playAids()->marks().on(), marksOn);
  EXPECT_EQ(QPoint(cursorOf(window()).x(), cursorOf(window()).y()), cursor);
  key(window(), Qt::Key_Space);
  EXPECT_FALSE(window().titlePicture()->isVisible());
  EXPECT_EQ(form().blockCount, state.blockCount) << "the key that closed the picture did not cut too";
}

// The pointer moved over the view to `at`.
void pointerTo(porteno::MainWindow& w, QPoint at) {
  // Qt drops a move to where the pointer already is, which a test before may have left there.
  // The corner first, off the board, so that nothing is remembered on the way.
  QTest::mouseMove(w.windowHandle(), w.view()->mapTo(&w, QPoint(1, 1)));
  QTest::mouseMove(w.windowHandle(), w.view()->mapTo(&w, at));
  QApplication::processEvents();
}

// A repeated press, as a held key sends it.
void heldKey(QWidget* to, Qt::Key k) {
  QKeyEvent held(QEvent::KeyPress, k, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(to, &held);
}

TEST_F(Keyboard, AHeldKeyNeitherCutsNorClosesTheTitle) {
  const std::optional<QPoint> point = cuttablePoint(form());
  ASSERT_TRUE(point);
  ASSERT_TRUE(moveCursorTo(window(), *point));
  const GameState state = stateOf(window());
  for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) heldKey(window().view(), k);
  EXPECT_EQ(stateOf(window()), state) << "a repeat cut";

  key(window(), Qt::Key_F1);
  ASSERT_TRUE(window().titlePicture()->isVisible());
  for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}) heldKey(window().view(), k);
  EXPECT_TRUE(window().titlePicture()->isVisible()) << "a repeat closed the title";
}

TEST_F(Keyboard, TheFirstCutKeyOnlyShowsTheCursorWhereThePointerWas) {
  const std::optional<QPoint> point = cuttablePoint(form());
  ASSERT_TRUE(point);
  pointerTo(window(), *point);
  ASSERT_FALSE(cursorOf(window()).visible());
  const GameState state = stateOf(window());
  key(window(), Qt::Key_Space);
  ASSERT_TRUE(cursorOf(window()).visible());
  EXPECT_EQ(QPoint(cursorOf(window()).x(), cursorOf(window()).y()), *point);
  EXPECT_EQ(stateOf(window()), state) << "the key that showed the cursor cut too";
  key(window(), Qt::Key_Space);
  EXPECT_EQ(form().blockCount, state.blockCount + 1);
}

TEST_F(Keyboard, APressWithoutAMoveHidesTheCursorAndAMoveToWhereItWasDoesNot) {
  const QPoint pointer = window().view()->mapToGlobal(QPoint(100, 120));
  QCursor::setPos(pointer);
  QApplication::processEvents();
  key(window(), Qt::Key_Down);
  ASSERT_TRUE(cursorOf(window()).visible());
  // A window appearing repeats where the pointer already was.
  QMouseEvent still(QEvent::MouseMove, QPointF(100, 120), QPointF(pointer), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(window().view(), &still);
  EXPECT_TRUE(cursorOf(window()).visible()) << "a move to where the pointer was hid the cursor";

  // A press with no move before it, as a tap on a touchpad sends.
  const QPointF at(2, 2);
  QMouseEvent down(QEvent::MouseButtonPress, at, window().view()->mapToGlobal(at), Qt::RightButton,
                   Qt::RightButton, Qt::NoModifier);
  QMouseEvent up(QEvent::MouseButtonRelease, at, window().view()->mapToGlobal(at), Qt::RightButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(window().view(), &down);
  QApplication::sendEvent(window().view(), &up);
  EXPECT_FALSE(cursorOf(window()).visible());
  EXPECT_TRUE(window().playAids()->keyboard().cursorMark()->isHidden());
}

TEST_F(Keyboard, ThePointerOnTheBoardsOuterPixelsIsWhereTheCursorStarts) {
  const int left = static_cast<int>(form().boardLeft), right = static_cast<int>(form().boardRight);
  const int top = static_cast<int>(form().boardTop), bottom = static_cast<int>(form().boardBottom);
  const QPoint middle((left + right) / 2, (top + bottom) / 2);
  struct Case {
    QPoint pointer, start;
  };
  const Case cases[] = {
      {{left, middle.y()}, {left, middle.y()}},
      {{right, middle.y()}, {right, middle.y()}},
      {{middle.x(), top}, {middle.x(), top}},
      {{middle.x(), bottom}, {middle.x(), bottom}},
      // Off the board the pointer is not remembered: the last place on it stands.
      {{right + 1, middle.y()}, {middle.x(), bottom}},
      {{middle.x(), top - 1}, {middle.x(), bottom}},
  };
  for (const Case& c : cases) {
    pointerTo(window(), c.pointer);
    ASSERT_FALSE(cursorOf(window()).visible());
    key(window(), Qt::Key_Down);
    EXPECT_EQ(QPoint(cursorOf(window()).x(), cursorOf(window()).y()), c.start)
        << c.pointer.x() << "," << c.pointer.y();
  }
}

TEST_F(Keyboard, CtrlArrowsJumpFromBlockToBlockHomeCentresAndTheGuideShowsTheCut) {
  porteno::KeyboardPlay& play = window().playAids()->keyboard();
  key(window(), Qt::Key_Right);
  EXPECT_TRUE(play.cutGuide()->isHidden()) << "the arrows alone show the crosshair and nothing else";
  // From the centre to the right edge, block by block: each stop is a block's middle on the same row.
  const int row = cursorOf(window()).y();
  int stops = 0;
  for (int lastX = cursorOf(window()).x(); stops < 50; ++stops) {
    key(window(), Qt::Key_Right, Qt::ControlModifier);
    if (cursorOf(window()).x() == lastX) break;
    ASSERT_GT(cursorOf(window()).x(), lastX);
    lastX = cursorOf(window()).x();
    EXPECT_EQ(cursorOf(window()).y(), row);
    const int slot = game::blockAt(form(), cursorOf(window()).x(), row);
    ASSERT_NE(slot, 0);
    const game::Block& b = form().BlockTable(slot);
    EXPECT_EQ(cursorOf(window()).x(), static_cast<int>(std::floor((b.left + b.right) / 2)));
  }
  EXPECT_GE(stops, 1);
  EXPECT_LT(stops, 50);

  // Home: the middle of the block under the cursor, where a cut is allowed
  // unless the block has the next colour.
  key(window(), Qt::Key_Home);
  const int slot = game::blockAt(form(), cursorOf(window()).x(), cursorOf(window()).y());
  const game::Block& b = form().BlockTable(slot);
  EXPECT_EQ(QPoint(cursorOf(window()).x(), cursorOf(window()).y()),
            QPoint(static_cast<int>(std::floor((b.left + b.right) / 2)),
                   static_cast<int>(std::floor((b.top + b.bottom) / 2))));
  const bool allowed =
      game::refusalAt(form(), cursorOf(window()).x(), cursorOf(window()).y()) == game::Refusal::None;
  EXPECT_EQ(play.cutGuide()->isVisible(), allowed);
  if (allowed) {
    EXPECT_EQ(play.cutGuide()->geometry(),
              QRect(QPoint(static_cast<int>(b.left), static_cast<int>(b.top)),
                    QPoint(static_cast<int>(b.right), static_cast<int>(b.bottom))));
    // The line runs through the cursor the way the cut would: dashes of black and white across the block.
    const QImage shot = grabbed(window().view());
    const bool vertical = game::Form1::CutsVertically(b);
    int black = 0, white = 0;
    for (int t = static_cast<int>(vertical ? b.top : b.left) + 1;
         t < static_cast<int>(vertical ? b.bottom : b.right); ++t) {
      const QPoint p = vertical ? QPoint(cursorOf(window()).x(), t) : QPoint(t, cursorOf(window()).y());
      if (play.cursorMark()->geometry().contains(p)) continue;
      black += shot.pixel(p) == qRgb(0, 0, 0) ? 1 : 0;
      white += shot.pixel(p) == qRgb(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(black, 2);
    EXPECT_GT(white, 2);
  }
  // G turns the guide off and on; off it leaves the board as the arrows alone do.
  key(window(), Qt::Key_G);
  EXPECT_TRUE(play.cutGuide()->isHidden());
  key(window(), Qt::Key_G);
  EXPECT_EQ(play.cutGuide()->isVisible(), allowed);
  // A mouse move hides the cursor; the guide goes with the pointer now, where a click would cut.
  pointerTo(window(), QPoint(40, 50));
  EXPECT_FALSE(cursorOf(window()).visible());
  const bool cutsThere = game::refusalAt(form(), 40, 50) == game::Refusal::None;
  EXPECT_EQ(play.cutGuide()->isVisible(), cutsThere);
  if (cutsThere) {
    EXPECT_TRUE(play.cutGuide()->geometry().contains(40, 50));
  }
  // With the guide off the pointer shows none.
  key(window(), Qt::Key_G);
  pointerTo(window(), QPoint(45, 55));
  EXPECT_TRUE(play.cutGuide()->isHidden());
}

TEST_F(Keyboard, TheMenuBarGivesTheKeysBackOnceNoMenuIsOpen) {
  // Alt+A shows the title from the menu bar; one Escape closes it.
  key(window(), Qt::Key_A, Qt::AltModifier);
  ASSERT_TRUE(window().titlePicture()->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == window().view(); }, 2000));
  key(window(), Qt::Key_Escape);
  EXPECT_FALSE(window().titlePicture()->isVisible());
  // The menu bar taking the keys while the title is up, as a late Alt does, gives them back.
  key(window(), Qt::Key_F1);
  window().menuBar()->setFocus(Qt::MenuBarFocusReason);
  EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == window().view(); }, 2000));
  key(window(), Qt::Key_Escape);
  EXPECT_FALSE(window().titlePicture()->isVisible());
  // Alt+O, Escape: the menu closes and C counts the regions at once.
  key(window(), Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([this] { return window().optionMenu()->isVisible(); }, 2000));
  QTest::keyClick(window().optionMenu(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == window().view(); }, 2000));
  key(window(), Qt::Key_C);
  EXPECT_TRUE(window().statusLabel()->text().endsWith(" Areas"));
}

// A whole game from the keyboard: the cursor to each of the player's points,
// a cut key, and the dialog closed by a key with its notification after it.
TEST_F(Keyboard, WholeGameAndEachDialogKeyClosesTheDialog) {
  for (Qt::Key closing : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(closing);
    int shown = 0;
    QPointer<porteno::CongratsDialog> dialog;
    window().host().dialogShown = [&](porteno::CongratsDialog* up) {
      ++shown;
      dialog = up;
      EXPECT_EQ(up->accessibleName(), QStringLiteral("たいへんよくできました"));
      // Only the dialog's keys act: the board's are blocked by the modal dialog.
      const GameState state = stateOf(window());
      for (Qt::Key k : {Qt::Key_Left, Qt::Key_Space, Qt::Key_C, Qt::Key_M, Qt::Key_F1}) key(window(), k);
      key(window(), Qt::Key_N, Qt::ControlModifier);
      EXPECT_EQ(stateOf(window()), state);
      // Other keys on the dialog leave it up.
      QTest::keyClick(up->windowHandle(), Qt::Key_A);
      QTest::keyClick(up->windowHandle(), Qt::Key_Space, Qt::ControlModifier);
      EXPECT_TRUE(up->isVisible());
      // A key held since the winning cut repeats: only a fresh press closes it.
      QKeyEvent held(QEvent::KeyPress, closing, Qt::NoModifier, QString(), true);
      QApplication::sendEvent(up, &held);
      EXPECT_TRUE(up->isVisible()) << "a repeat closed the dialog";
      QTest::keyClick(up->windowHandle(), closing);
      if (up->isVisible()) {
        ADD_FAILURE() << "the key did not close the dialog";
        up->reject();
      }
    };
    for (int move = 0; move < 200 && shown == 0; ++move) {
      const auto cut = testing_support::nextCut(form());
      ASSERT_TRUE(cut) << "stuck after " << move << " cuts";
      ASSERT_TRUE(moveCursorTo(window(), QPoint(cut->first, cut->second)));
      const int before = form().blockCount;
      key(window(), Qt::Key_Space);
      if (shown == 0) {
        ASSERT_EQ(form().blockCount, before + 1);
      }
    }
    ASSERT_EQ(shown, 1);
    EXPECT_TRUE(dialog.isNull()) << "closed and destroyed";
    // The notification after the dialog laid out a new game, which takes keys again.
    EXPECT_EQ(form().blockCount, 6);
    EXPECT_EQ(window().statusLabel()->text(), " 0_click");
    EXPECT_EQ(window().focusWidget(), window().view()) << "the board keeps the window's focus";
    window().host().dialogShown = nullptr;
  }
}

}  // namespace
}  // namespace gui_testing
