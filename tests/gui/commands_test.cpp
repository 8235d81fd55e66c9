// Menu commands, their access keys, and the window state changes.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "gui_support.h"
#include "qt/control_widgets.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

using Commands = WindowTest;

// The cut comes first so that Start has something to undo: it raises blockCount from 6 to 7 and
// fills slot 7, so the checks below cannot pass merely because the window was already fresh.
TEST_F(Commands, StartLaysOutANewGame) {
  ASSERT_NO_FATAL_FAILURE(cutSomewhere());
  const std::vector<game::Block> before = allSlots(form());

  window().startAction()->trigger();

  EXPECT_EQ(form().blockCount, 6);
  EXPECT_NE(allSlots(form()), before);
  // A lower blockCount alone would leave the cut's seventh block in the table, so the slot itself
  // must equal a default Block.
  EXPECT_EQ(form().BlockTable(7), game::Block{});
  // nextColour is a block colour plus 9, so 9 means that colour 0 comes next.
  EXPECT_EQ(form().nextColour, 9);
  EXPECT_EQ(window().statusLabel()->text(), " 0_click");
  // Swatch 0, the next colour's, is the wider one: it reaches 8 pixels further left but shares the
  // right edge, since 360 + 25 = 368 + 17 = 385.
  EXPECT_EQ(control("Shape1_0")->geometry(), QRect(360, 240, 25, 17));
  EXPECT_EQ(control("Shape1_1")->geometry(), QRect(368, 256, 17, 17));
  EXPECT_TRUE(ScreenShowsSurface(window()));
}

// The menu item chosen with the mouse, as a player would.
TEST_F(Commands, FiguresToggleFromTheMenuAndBack) {
  QMenu* menu = window().optionMenu();
  QAction* numeric = window().numericAction();
  auto figure = [this](int i) { return control(QStringLiteral("Label1_%1").arg(i).toLatin1().constData()); };
  QStringList captions;
  for (int i = 0; i < 6; ++i) captions << static_cast<QLabel*>(figure(i))->text();
  // The item starts checked. Round 1 clears the check and sets figuresHidden to 1, round 2
  // reverses both, so the check mark and the flag stay opposites.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // popup() returns at once, where exec() would block the test here. The click needs the item's
    // place in a menu already laid out, hence the wait.
    menu->popup(window().mapToGlobal(QPoint(100, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(numeric).center());
    const bool hidden = round == 1;
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(form().figuresHidden, hidden ? 1 : 0);
    EXPECT_EQ(numeric->isChecked(), !hidden);
    for (int i = 0; i < 6; ++i) {
      const QImage shown = grabbed(figure(i));
      const QRgb ink = rgbOf(form().Label1[static_cast<std::size_t>(i)].textColour());
      if (hidden) {
        // White on white: nothing shows, the caption stays.
        QImage blank(shown.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        EXPECT_TRUE(SamePixels(shown, blank)) << "figure " << i;
        EXPECT_EQ(static_cast<QLabel*>(figure(i))->text(), captions[i]);
      } else {
        EXPECT_TRUE(hasInk(shown, rgbOf(15), ink)) << "figure " << i;
      }
    }
  }
}

TEST_F(Commands, AltAShowsTheTitlePicture) {
  struct Case {
    const char* name;
    Qt::Key key;
    QString text;
  };
  // The Latin key, and the kana an input method in kana mode delivers.
  const Case cases[] = {
      {"A", Qt::Key_A, QStringLiteral("a")},
      {"half-width ｱ", Qt::Key_unknown, QStringLiteral("ｱ")},
      {"full-width ア", Qt::Key_unknown, QStringLiteral("ア")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(window().titlePicture()->isVisible());
    // Key_unknown says nothing about the letter, so in the kana cases only the event's text can
    // select the command.
    QTest::sendKeyEvent(QTest::Click, &window(), c.key, c.text, Qt::AltModifier);
    EXPECT_TRUE(window().titlePicture()->isVisible());
    // The click closes the picture again, which the next case's first assertion relies on.
    clickOn(window().titlePicture(), QPoint(100, 100));
  }
}

TEST_F(Commands, AltGOpensTheGameMenuWhereSStartsAGame) {
  struct Case {
    const char* name;
    Qt::Key menuKey;
    QString menuText;
    Qt::Key itemKey;
    QString itemText;
  };
  const Case cases[] = {
      {"Latin", Qt::Key_G, QStringLiteral("g"), Qt::Key_S, QStringLiteral("s")},
      {"kana", Qt::Key_unknown, QStringLiteral("ｹ"), Qt::Key_unknown, QStringLiteral("ｽ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cutting in each pass means that 6 blocks and 0 clicks can only come from the game this pass
    // starts.
    ASSERT_NO_FATAL_FAILURE(cutSomewhere());
    QTest::sendKeyEvent(QTest::Click, &window(), c.menuKey, c.menuText, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().gameMenu()->isVisible(); }, 10000));
    // Sent to the open menu itself and without Alt, since inside a menu the bare letter picks the
    // item.
    QTest::sendKeyEvent(QTest::Click, window().gameMenu(), c.itemKey, c.itemText, Qt::NoModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window().gameMenu()->isVisible(); }, 10000));
    EXPECT_EQ(form().blockCount, 6);
    EXPECT_EQ(window().statusLabel()->text(), " 0_click");
  }
}

TEST_F(Commands, AltOOpensTheOptionMenu) {
  QTest::keyClick(&window(), Qt::Key_O, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([this] { return window().optionMenu()->isVisible(); }, 10000));
}

TEST_F(Commands, XInTheGameMenuChoosesEnd) {
  // Ending for real would leave the application quitting for every later test.
  QObject::disconnect(window().endAction(), &QAction::triggered, &window(), nullptr);
  // The disconnect took away only the window's own slots; the spy is a separate receiver and still
  // counts each trigger.
  const QSignalSpy chosen(window().endAction(), &QAction::triggered);
  for (const QString& text : {QStringLiteral("x"), QStringLiteral("ｴ")}) {
    SCOPED_TRACE(text.toStdString());
    window().gameMenu()->popup(window().mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window().gameMenu()));
    QTest::sendKeyEvent(QTest::Click, window().gameMenu(), text == "x" ? Qt::Key_X : Qt::Key_unknown, text,
                        Qt::NoModifier);
    EXPECT_FALSE(window().gameMenu()->isVisible());
  }
  EXPECT_EQ(chosen.count(), 2);
}

TEST_F(Commands, EndStopsTheEventLoop) {
  bool timedOut = false;
  // A zero timer fires only once exec() is running. Asking the loop to exit before it starts has
  // no effect, so End must be triggered from inside it.
  QTimer::singleShot(0, &window(), [this] { window().endAction()->trigger(); });
  // Keeps a failing End from hanging the run: after 5 seconds exec() returns 99 instead of 0. With
  // the window as context the timer dies with it, so the lambda cannot touch timedOut after the
  // test has returned.
  QTimer::singleShot(5000, &window(), [&timedOut] {
    timedOut = true;
    QApplication::exit(99);
  });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(timedOut);
}

TEST_F(Commands, MinimizeAndRestoreKeepTheGameInPlay) {
  ASSERT_NO_FATAL_FAILURE(cutSomewhere());
  const std::vector<game::Block> table = allSlots(form());
  const QImage screen = grabbed(window().view());

  window().setWindowState(Qt::WindowMinimized);
  // Lets pending window state events arrive before the flag is read.
  QApplication::processEvents();
  EXPECT_EQ(form().minimizedFlag, 1);
  window().setWindowState(Qt::WindowNoState);
  QApplication::processEvents();

  EXPECT_EQ(form().minimizedFlag, 0);
  // The six starting blocks plus the one from the cut.
  EXPECT_EQ(form().blockCount, 7);
  EXPECT_EQ(allSlots(form()), table);
  EXPECT_EQ(window().statusLabel()->text(), " 1_click");
  EXPECT_TRUE(SamePixels(grabbed(window().view()), screen));

  // The restored window must still take commands: Start drops the kept game from 7 blocks to a new
  // layout of 6.
  window().startAction()->trigger();
  EXPECT_EQ(form().blockCount, 6);
  EXPECT_NE(allSlots(form()), table);
  EXPECT_TRUE(ScreenShowsSurface(window()));
}

}  // namespace
}  // namespace gui_testing
