// Colour marks: six black-and-white symbols over the board, the swatches and
// the gauge, which never touch the board's raster, and the setting that keeps them.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>

#include <set>

#include "aids_support.h"
#include "auto_player.h"
#include "qt/colour_marks.h"
#include "qt/congrats_dialog.h"
#include "qt/control_widgets.h"
#include "qt/settings.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

QString settingsFile() {
  return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/porteno/porteno.conf");
}

// Every test starts from no settings file: marks off.
class Marks : public WindowTest {
 protected:
  void SetUp() override {
    QFile::remove(settingsFile());
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    QFile::remove(settingsFile());
  }
  porteno::ColourMarks& marks() { return window().playAids()->marks(); }

  // A fresh window, as at the next start of the program.
  void restart() {
    window_.reset();
    window_ = std::make_unique<porteno::MainWindow>(random_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
};

TEST(MarkSymbols, SixOutlinesInBlackAndWhiteThatDifferEvenInGrey) {
  std::set<std::vector<int>> outlines;
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    QImage image(15, 15, QImage::Format_RGB32);
    image.fill(qRgb(0x80, 0x80, 0x80));
    QPainter painter(&image);
    porteno::drawMark(painter, k, QPoint(7, 7));
    painter.end();
    std::vector<int> shape;
    int black = 0, white = 0;
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 15; ++x) {
        const QRgb p = image.pixel(x, y);
        ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255) || p == qRgb(0x80, 0x80, 0x80))
            << "only black and white ink at " << x << "," << y;
        if (p != qRgb(0x80, 0x80, 0x80)) {
          ASSERT_TRUE(std::abs(x - 7) <= porteno::kMarkSize / 2 && std::abs(y - 7) <= porteno::kMarkSize / 2)
              << "inside the mark's box at " << x << "," << y;
          shape.push_back(y * 15 + x);
        }
        black += p == qRgb(0, 0, 0) ? 1 : 0;
        white += p == qRgb(255, 255, 255) ? 1 : 0;
      }
    }
    EXPECT_GT(black, 10);
    EXPECT_GT(white, 4) << "a white face inside the black outline";
    outlines.insert(shape);
  }
  EXPECT_EQ(outlines.size(), 6U) << "each colour's symbol covers other pixels";
}

// What the window shows with the marks on is what it shows with them off,
// with each mark painted on top at its place: nothing else differs.
::testing::AssertionResult ShowsMarksOnTop(porteno::MainWindow& window, const QImage& withoutMarks) {
  QImage expected = withoutMarks.convertToFormat(QImage::Format_RGB32);
  {
    QPainter painter(&expected);
    for (const porteno::Mark& m : window.playAids()->marks().marks())
      porteno::drawMark(painter, m.colour, m.centre);
  }
  return SamePixels(grabbed(window.view()), expected);
}

TEST_F(Marks, MKeyShowsAMarkOnEveryLargeBlockSwatchAndBarAndLeavesTheRasterAlone) {
  ASSERT_FALSE(marks().on());
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    const std::vector<std::uint8_t> raster = form().surface.pixels();
    const QString status = window().statusLabel()->text();
    const QImage off = grabbed(window().view());
    key(window(), Qt::Key_M);
    ASSERT_TRUE(marks().on());
    ASSERT_TRUE(marks().isVisible());
    EXPECT_EQ(form().surface.pixels(), raster) << "marks are never drawn into the board";
    EXPECT_EQ(window().statusLabel()->text(), status);
    EXPECT_TRUE(ShowsMarksOnTop(window(), off));

    // One mark per block large enough, of the block's colour, at its centre.
    int blockMarks = 0;
    std::set<int> swatches, bars;
    for (const porteno::Mark& m : marks().marks()) {
      switch (m.where) {
        case porteno::Mark::Where::Block: {
          const game::Block& b = form().BlockTable(m.index);
          EXPECT_EQ(m.colour, static_cast<int>(b.colour));
          EXPECT_EQ(m.centre,
                    QPoint(static_cast<int>(b.left + b.right) / 2, static_cast<int>(b.top + b.bottom) / 2));
          // The face under the mark's box is the block's colour all round it.
          for (QPoint corner : {QPoint(-6, -6), QPoint(6, -6), QPoint(-6, 6), QPoint(6, 6)}) {
            EXPECT_EQ(form().surface.pixel(m.centre.x() + corner.x(), m.centre.y() + corner.y()),
                      9 + m.colour);
          }
          ++blockMarks;
          break;
        }
        case porteno::Mark::Where::Swatch: {
          EXPECT_EQ(m.colour, m.index);
          const QWidget* swatch = control(QStringLiteral("Shape1_%1").arg(m.index).toLatin1().constData());
          EXPECT_TRUE(swatch->geometry()
                          .adjusted(2, 2, -2, -2)
                          .contains(QRect(m.centre - QPoint(5, 5), QSize(11, 11))));
          swatches.insert(m.index);
          break;
        }
        case porteno::Mark::Where::Gauge:
          EXPECT_EQ(m.colour, m.index);
          EXPECT_EQ(form().surface.pixel(m.centre.x(), m.centre.y() + 6), 9 + m.index) << "at the bar's foot";
          bars.insert(m.index);
          break;
      }
    }
    int large = 0;
    for (int s = 1; s <= form().blockCount; ++s) {
      const game::Block& b = form().BlockTable(s);
      large += b.right - b.left >= 17 && b.bottom - b.top >= 17 ? 1 : 0;
    }
    EXPECT_EQ(blockMarks, large);
    EXPECT_GT(blockMarks, 0);
    EXPECT_EQ(swatches.size(), 6U);
    EXPECT_EQ(bars.size(), 6U);

    key(window(), Qt::Key_M);
    EXPECT_FALSE(marks().on());
    EXPECT_TRUE(marks().isHidden());
    EXPECT_TRUE(SamePixels(grabbed(window().view()), off)) << "off again: the window as it was";
    EXPECT_EQ(form().surface.pixels(), raster);

    // Then a cut, a region count or a new game, and again.
    if (round % 3 == 0) {
      ASSERT_NO_FATAL_FAILURE(cutSomewhere());
    }
    if (round % 3 == 1) key(window(), Qt::Key_C);
    if (round % 3 == 2) key(window(), Qt::Key_N, Qt::ControlModifier);
  }
}

// Two windows on the same layout, one with the marks on, through the same
// cuts, region counts and new games: the same raster, figures and status,
// and the marks follow each step at once.
TEST_F(Marks, MarksFollowEveryStepWithoutChangingTheGame) {
  FixedRandom otherRandom{20240611};
  porteno::MainWindow plain(otherRandom);
  plain.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
  // A solve closes its dialog at once; both windows then lay out a new game.
  for (porteno::MainWindow* w : {&window(), &plain}) {
    w->host().dialogShown = [](porteno::CongratsDialog* up) { up->form().Form_Click(); };
  }
  key(window(), Qt::Key_M);
  ASSERT_TRUE(marks().on());
  for (int step = 0; step < 40; ++step) {
    SCOPED_TRACE(step);
    if (step % 8 == 5) {
      window().statusLabel()->clicked();
      plain.statusLabel()->clicked();
    } else if (step % 8 == 7) {
      window().startAction()->trigger();
      plain.startAction()->trigger();
    } else {
      const auto cut = testing_support::nextCut(form());
      ASSERT_TRUE(cut);
      window().view()->pressed(1, 0, cut->first, cut->second);
      plain.view()->pressed(1, 0, cut->first, cut->second);
    }
    ASSERT_EQ(form().surface.pixels(), plain.form().surface.pixels());
    ASSERT_EQ(allSlots(form()), allSlots(plain.form()));
    for (int k = 0; k < 6; ++k) {
      const auto i = static_cast<std::size_t>(k);
      EXPECT_EQ(form().Label1[i].caption(), plain.form().Label1[i].caption());
      EXPECT_EQ(form().Label1[i].textColour(), plain.form().Label1[i].textColour());
    }
    EXPECT_EQ(window().statusLabel()->text(), plain.statusLabel()->text());
    EXPECT_EQ(marks().marks().size(), porteno::marksFor(form()).size())
        << "the marks follow without a repaint";
    EXPECT_TRUE(ShowsMarksOnTop(window(), grabbed(plain.view())));
  }
}

TEST_F(Marks, SettingSurvivesARestartAndABadFileMeansOff) {
  key(window(), Qt::Key_M);
  ASSERT_TRUE(marks().on());
  EXPECT_EQ(window().playAids()->settings().path().toStdString(), settingsFile().toStdString());
  ASSERT_TRUE(QFile::exists(settingsFile()));
  ASSERT_NO_FATAL_FAILURE(restart());
  EXPECT_TRUE(marks().on()) << "on again at the next start";
  EXPECT_TRUE(marks().isVisible());
  key(window(), Qt::Key_M);
  ASSERT_NO_FATAL_FAILURE(restart());
  EXPECT_FALSE(marks().on()) << "and off";

  struct Bad {
    const char* name;
    QByteArray bytes;
  };
  static const char junk[] = "\x00\xff\xfe[[[\x01marks=true\x00";
  const Bad bad[] = {
      {"binary junk", QByteArray(junk, sizeof junk - 1)},
      {"a word that is not a truth value", "[General]\nmarks=maybe\n"},
      {"an unterminated section", "[General\nmarks=true\n"},
      {"half a line", "[General]\nmar"},
      {"an empty file", ""},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    QDir().mkpath(QFileInfo(settingsFile()).path());
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(b.bytes);
    file.close();
    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_FALSE(marks().on());
    EXPECT_TRUE(marks().isHidden());
    // M still works and writes a good file again.
    key(window(), Qt::Key_M);
    EXPECT_TRUE(marks().on());
    EXPECT_TRUE(porteno::Settings(settingsFile()).marks());
    key(window(), Qt::Key_M);
  }

  // A folder where the file should be: off, and M still toggles for this run.
  QFile::remove(settingsFile());
  ASSERT_TRUE(QDir().mkpath(settingsFile()));
  ASSERT_NO_FATAL_FAILURE(restart());
  EXPECT_FALSE(marks().on());
  key(window(), Qt::Key_M);
  EXPECT_TRUE(marks().on());
  QDir(settingsFile()).removeRecursively();
}

}  // namespace
}  // namespace gui_testing

namespace gui_testing {
namespace {

class Cues : public WindowTest {
 protected:
  porteno::ColourMarks& marks() { return window().playAids()->marks(); }
};

// Shift+M: thin blocks carry dots, figures in the band a tick, the goal line
// arrowheads; all in black and white, read without colour.
TEST_F(Cues, ShiftMAddsDotsOnThinBlocksTicksInTheBandAndTheGoalLine) {
  // Play until a block too thin for a mark and a figure in the band are both there.
  const auto thin = [this] {
    for (int s = 1; s <= form().blockCount; ++s) {
      const game::Block& b = form().BlockTable(s);
      if (b.right - b.left < 17 || b.bottom - b.top < 17) return true;
    }
    return false;
  };
  const auto inBand = [this] {
    for (const forms::Label& f : form().Label1)
      if (game::Form1::FigureInBand(f)) return true;
    return false;
  };
  window().host().dialogShown = [](porteno::CongratsDialog* up) { up->reject(); };
  for (int move = 0; move < 60 && !(thin() && inBand()); ++move) {
    const auto cut = testing_support::nextCut(form());
    ASSERT_TRUE(cut);
    window().view()->pressed(1, 0, cut->first, cut->second);
  }
  window().host().dialogShown = nullptr;
  ASSERT_TRUE(thin() && inBand()) << "no thin block and figure in the band";

  const QImage off = grabbed(window().view());
  const std::vector<std::uint8_t> raster = form().surface.pixels();
  key(window(), Qt::Key_M, Qt::ShiftModifier);
  ASSERT_TRUE(marks().on()) << "the cues bring the marks";
  ASSERT_TRUE(marks().cuesOn());
  EXPECT_EQ(form().surface.pixels(), raster);
  const QImage on = grabbed(window().view());

  int dotted = 0, ticks = 0, goal = 0;
  for (const porteno::Cue& c : marks().cues()) {
    switch (c.kind) {
      case porteno::Cue::Kind::Dots: {
        const game::Block& b = form().BlockTable(c.index);
        ASSERT_TRUE(b.right - b.left < 17 || b.bottom - b.top < 17);
        EXPECT_EQ(c.count, static_cast<int>(b.colour) + 1);
        // The first group along the middle: as many black dots as the count.
        const bool across = c.area.width() >= c.area.height();
        const int middle = across ? c.area.center().y() : c.area.center().x();
        int black = 0;
        for (int t = 0; t < 2 * c.count + 2; ++t) {
          const QPoint p = across ? QPoint(c.area.left() + t, middle) : QPoint(middle, c.area.top() + t);
          if (c.area.contains(p) && on.pixel(p) == qRgb(0, 0, 0)) ++black;
        }
        EXPECT_EQ(black, c.count) << "block " << c.index;
        ++dotted;
        break;
      }
      case porteno::Cue::Kind::Tick: {
        EXPECT_TRUE(game::Form1::FigureInBand(form().Label1[static_cast<std::size_t>(c.index)]));
        int black = 0;
        for (int y = c.area.top(); y <= c.area.bottom(); ++y)
          for (int x = c.area.left(); x <= c.area.right(); ++x)
            black += on.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
        EXPECT_GT(black, 8);
        ++ticks;
        break;
      }
      case porteno::Cue::Kind::GoalLine:
        EXPECT_EQ(on.pixel(c.area.left(), c.area.top()), qRgb(0, 0, 0));
        EXPECT_EQ(on.pixel(c.area.right(), c.area.top()), qRgb(0, 0, 0));
        ++goal;
        break;
    }
  }
  int thinBlocks = 0, figuresIn = 0;
  for (int s = 1; s <= form().blockCount; ++s) {
    const game::Block& b = form().BlockTable(s);
    thinBlocks += b.right - b.left < 17 || b.bottom - b.top < 17 ? 1 : 0;
  }
  for (const forms::Label& f : form().Label1) figuresIn += game::Form1::FigureInBand(f) ? 1 : 0;
  EXPECT_EQ(dotted, thinBlocks);
  EXPECT_EQ(ticks, figuresIn);
  EXPECT_EQ(goal, 1);

  // Shift+M again: the marks alone, as M shows them; M then the window as it was.
  key(window(), Qt::Key_M, Qt::ShiftModifier);
  EXPECT_FALSE(marks().cuesOn());
  EXPECT_TRUE(marks().on());
  EXPECT_TRUE(marks().cues().empty());
  key(window(), Qt::Key_M);
  EXPECT_TRUE(SamePixels(grabbed(window().view()), off));
}

}  // namespace
}  // namespace gui_testing
