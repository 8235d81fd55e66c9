// The names a screen reader gets are made again only when their inputs change:
// after any run of cuts, a region count and a new game they must still read
// exactly what the game shows, whether or not a reader is listening.
#include <QAccessible>

#include "aids_support.h"
#include "game/form1.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

const QStringList kColours = {"青", "緑", "水色", "赤", "紫", "黄色"};

class NamesFollow : public WindowTest {
 protected:
  void TearDown() override {
    QAccessible::setActive(false);
    WindowTest::TearDown();
  }

  // Every name and description that depends on the game, against the game itself.
  void expectInStep(const char* when) {
    SCOPED_TRACE(when);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const auto k = static_cast<std::size_t>(i);
      QWidget* figure = control(("Label1_" + std::to_string(i)).c_str());
      // The band is part of the name, so that a review of the window reads it.
      const QString band = game::Form1::FigureInBand(form().Label1[k]) ? "範囲内" : "範囲外";
      EXPECT_EQ(figure->accessibleName(),
                form().figuresHidden != 0
                    ? kColours[i] + " 数値非表示 " + band
                    : kColours[i] + " " + QString::fromStdString(form().Label1[k].caption()) + " " + band);
      EXPECT_EQ(control(("Shape1_" + std::to_string(i)).c_str())->accessibleName(),
                kColours[i] + (form().NextColourIndex() == i ? "の色見本、次の色" : "の色見本"));
    }
    // The status in Japanese: the cuts, or the regions once counted.
    const QString caption = QString::fromStdString(form().Label2.caption());
    QString count;
    for (const QChar c : caption.trimmed()) {
      if (!c.isDigit()) break;
      count += c;
    }
    EXPECT_EQ(
        control("Label2")->accessibleName(),
        QStringLiteral("状況 ") + (caption.endsWith(" Areas") ? "領域" + count + "個" : count + "回分割"))
        << caption.toStdString();
    const QString board =
        QAccessible::queryAccessibleInterface(window().view())->text(QAccessible::Description);
    EXPECT_TRUE(board.contains(QString::number(form().BlocksInUse()))) << board.toStdString();
    EXPECT_TRUE(board.contains(kColours[form().NextColourIndex()])) << board.toStdString();
  }

  void playAndCheck() {
    expectInStep("at start");
    for (int n = 0; n < 8; ++n) {
      cutSomewhere();
      expectInStep("after a cut");
    }
    key(window(), Qt::Key_C);
    expectInStep("after the region count");
    cutSomewhere();
    expectInStep("after a cut that follows the count");
    // With the figures hidden a reader hears no value either.
    window().numericAction()->trigger();
    expectInStep("with the figures hidden");
    cutSomewhere();
    expectInStep("after a cut with the figures hidden");
    window().numericAction()->trigger();
    expectInStep("with the figures shown again");
    key(window(), Qt::Key_N, Qt::ControlModifier);
    expectInStep("after a new game");
    cutSomewhere();
    expectInStep("after the new game's first cut");
  }
};

TEST_F(NamesFollow, WithNoReader) { playAndCheck(); }

TEST_F(NamesFollow, WhileAReaderListens) {
  QAccessible::setActive(true);
  playAndCheck();
}

}  // namespace
}  // namespace gui_testing
