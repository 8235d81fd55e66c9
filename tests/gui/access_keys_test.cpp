// The kana access keys come from the captions' '&' marks, whatever they say.
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>

#include "gui_support.h"
#include "qt/control_widgets.h"
#include "qt/main_window.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

// The built-in texts with some captions replaced.
forms::TextTable textsWith(const std::map<std::string, std::string>& captions) {
  // Writes the whole table out as key=value lines and parses it again, so the replaced captions
  // take the same route as any CP932 text file. Keys absent from the map keep their built-in
  // value.
  std::string lines;
  for (const auto& [key, value] : forms::TextTable::builtIn().entries()) {
    const auto replaced = captions.find(key);
    lines += key + "=" + (replaced != captions.end() ? replaced->second : value) + "\n";
  }
  const std::optional<std::string> bytes = forms::utf8ToCp932(lines);
  EXPECT_TRUE(bytes);
  std::optional<forms::TextTable> table = forms::TextTable::fromCp932(bytes.value_or(""));
  EXPECT_TRUE(table);
  // The EXPECTs above record a failure but don't stop, so the built-in table stands in when
  // parsing fails.
  return table.value_or(forms::TextTable::builtIn());
}

TEST(AccessKeys, KanaKeysFollowTheCaptions) {
  const forms::TextTable texts = textsWith(
      {{"z_game", "ゲーム(&G&ｸ)"}, {"z_start", "始めから(&S&ﾊ)"}, {"z_about", "ポルテノについて(&A&ﾎ)"}});
  FixedRandom random(7);
  auto window = std::make_unique<porteno::MainWindow>(random, texts);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  auto alt = [&](const QString& typed) {
    // The key code is Key_unknown, so the typed text alone tells which kana was meant.
    QTest::sendKeyEvent(QTest::Click, window.get(), Qt::Key_unknown, typed, Qt::AltModifier);
  };

  // The built-in kana no longer stand for the entries.
  alt(QStringLiteral("ｹ"));
  alt(QStringLiteral("ｱ"));
  EXPECT_FALSE(window->gameMenu()->isVisible());
  EXPECT_FALSE(window->titlePicture()->isVisible());

  // The marked ones do, half-width and as an input method types them.
  for (const QString& typed : {QStringLiteral("ﾎ"), QStringLiteral("ホ")}) {
    SCOPED_TRACE(typed.toStdString());
    alt(typed);
    EXPECT_TRUE(window->titlePicture()->isVisible());
    // Clicks the picture between the two spellings. Were it still up from the half-width one, the
    // check on the full-width one would prove nothing.
    window->form().Image2_Click();
  }
  for (const QString& typed : {QStringLiteral("ｸ"), QStringLiteral("ク")}) {
    SCOPED_TRACE(typed.toStdString());
    const std::optional<QPoint> point = cuttablePoint(window->form());
    ASSERT_TRUE(point);
    window->view()->pressed(1, 0, point->x(), point->y());
    // One cut takes the board from 6 blocks to 7, so the 6 expected at the end of the round shows
    // that a new game began. That game also leaves 6 for the second spelling.
    ASSERT_EQ(window->form().blockCount, 7);
    alt(typed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->gameMenu()->isVisible(); }, 10000));
    // Sent to the open menu without Alt: inside the menu the kana alone should choose an entry.
    QTest::sendKeyEvent(QTest::Click, window->gameMenu(), Qt::Key_unknown, QStringLiteral("ｽ"),
                        Qt::NoModifier);
    EXPECT_TRUE(window->gameMenu()->isVisible()) << "the old kana of 始めから chose it";
    QTest::sendKeyEvent(QTest::Click, window->gameMenu(), Qt::Key_unknown, QStringLiteral("ﾊ"),
                        Qt::NoModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->gameMenu()->isVisible(); }, 10000));
    EXPECT_EQ(window->form().blockCount, 6) << "ﾊ did not start a new game";
  }
  // Destroys the window inside the test, then runs events still queued, so that they aren't left
  // for the next test.
  window.reset();
  QApplication::processEvents();
}

}  // namespace
}  // namespace gui_testing
