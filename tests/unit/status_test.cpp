// The status display: shares, figures, the gauge picture and the click counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

using namespace testing_support;

// A 361 x 315 client makes the board 240 x 300 inside, 72000 units: one
// share is exactly 60 units, so halves are exact too.
constexpr int kWidth = 361;
constexpr int kHeight = 315;
constexpr double kUnit = 60;
constexpr std::array<double, 4> kNumbers = {0.4, 0.6, 0.2, 0.8};

struct ShareCase {
  double share;  // of the colour under test, in 1/1200 of the board
  const char* figure;
  int bandColour;  // figure colour while shown
  int barHeight;
};

std::ostream& operator<<(std::ostream& os, const ShareCase& c) { return os << "share " << c.share; }

class Shares : public GameTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(Shares, FigureColourAndBarForEveryColour) {
  const ShareCase& c = GetParam();
  start(kNumbers, kWidth, kHeight);
  ASSERT_EQ(form.boardArea, 72000);
  const Picture base = expectedNewGame(kWidth, kHeight, layoutFor(kWidth, kHeight, kNumbers));
  ASSERT_TRUE(SamePicture(form.surface, base));

  for (int hidden : {0, 1}) {
    if (form.figuresHidden != hidden) form.z_numeric_Click();
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(::testing::Message() << "colour " << k << (hidden ? ", figures hidden" : ""));
      // The others stay well out of the band, so the goal is never met.
      form.ColourArea.fill(100 * kUnit);
      form.ColourArea[static_cast<std::size_t>(k)] = c.share * kUnit;
      form.ShowStatus();

      const forms::Label& figure = form.Label1[static_cast<std::size_t>(k)];
      EXPECT_EQ(figure.caption(), c.figure);
      EXPECT_EQ(figure.textColour(), hidden ? kWhite : c.bandColour);
      EXPECT_EQ(form.Label1[static_cast<std::size_t>((k + 1) % 6)].caption(), "-100");

      std::array<int, 6> shares;
      shares.fill(100);
      shares[static_cast<std::size_t>(k)] = std::stoi(c.figure) + 200;
      ASSERT_EQ(barHeight(shares[static_cast<std::size_t>(k)]), c.barHeight);
      Picture expected = base;
      paintStatus(expected, 248, 308, shares);
      EXPECT_TRUE(SamePicture(form.surface, expected));
      EXPECT_EQ(host.dialogsShown, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Band, Shares,
    ::testing::Values(ShareCase{189, "-11", kDarkGrey, 20}, ShareCase{190, "-10", kLightRed, 20},
                      ShareCase{200, "0", kLightRed, 50}, ShareCase{210, "10", kLightRed, 80},
                      ShareCase{211, "11", kDarkGrey, 100}, ShareCase{189.5, "-10", kLightRed, 20},
                      ShareCase{189.49, "-11", kDarkGrey, 20}, ShareCase{210.5, "11", kDarkGrey, 100},
                      ShareCase{195.5, "-4", kLightRed, 38}, ShareCase{0, "-200", kDarkGrey, 20},
                      ShareCase{-7, "-207", kDarkGrey, 20}, ShareCase{-7.5, "-207", kDarkGrey, 20},
                      ShareCase{1200, "1000", kDarkGrey, 100}));

// The text about the bars: at 200 the top stands one unit below the red line,
// at 210 one below scale line 20, at 211 it reaches 19 units into the Over zone.
class StatusGauge : public GameTest {};

TEST_F(StatusGauge, BarTopsAgainstTheScale) {
  start();
  const double unit = 111540.0 / 1200;
  struct Case {
    int share, top;
  };
  for (const Case& c : {Case{200, 145}, Case{210, 115}, Case{211, 95}, Case{190, 175}, Case{189, 175}}) {
    SCOPED_TRACE(::testing::Message() << "share " << c.share);
    form.ColourArea.fill(100 * unit);
    form.ColourArea[2] = c.share * unit;
    form.ShowStatus();
    const int x = 338 + 12 + 32 + 6;  // middle of bar 2
    EXPECT_EQ(form.surface.pixel(x, c.top), forms::kCyan) << "shaded top edge";
    EXPECT_NE(form.surface.pixel(x, c.top - 1), forms::kCyan);
    EXPECT_EQ(form.surface.pixel(x, c.top + 1), forms::kLightCyan);
  }
  EXPECT_EQ(form.surface.pixel(388, 144), kLightRed) << "the red line lies just above a bar at 200";
}

TEST_F(StatusGauge, BoardWithoutAreaShowsEveryShareAsZero) {
  start({0, 0, 0, 0}, 121, 15);
  ASSERT_EQ(form.boardArea, 0);
  form.ColourArea = {5, -5, 0, 1e9, -1e9, 3};
  form.ShowStatus();
  for (const auto& figure : form.Label1) {
    EXPECT_EQ(figure.caption(), "-200");
    EXPECT_EQ(figure.textColour(), kDarkGrey);
  }
  EXPECT_EQ(host.dialogsShown, 0);
}

TEST_F(StatusGauge, ShowStatusChangesNoGameState) {
  start({0.2, 0.2, 0.2, 0.2});
  const Snapshot before = snap();
  form.ShowStatus();
  const Snapshot after = snap();
  EXPECT_EQ(after.pixels, before.pixels) << "the same state draws the same gauge";
  EXPECT_EQ(differencesBesides(before, after, &Snapshot::dirty), "");
}

class ClickCounter : public GameTest {};

TEST_F(ClickCounter, CountsCutsSinceTheNewGame) {
  start();
  EXPECT_EQ(form.Label2.caption(), " 0_click");
  for (int i = 1; i <= 12; ++i) {
    cutAnywhere();
    EXPECT_EQ(form.Label2.caption(), " " + std::to_string(i) + "_click");
    EXPECT_EQ(form.Label2.textColour(), kLightBlue);
  }
  form.z_start_Click();
  EXPECT_EQ(form.Label2.caption(), " 0_click");
}

TEST_F(ClickCounter, NegativeCountKeepsItsSign) {
  start();
  form.blockCount = 3;  // as a hand-made table might leave it
  form.ShowStatus();
  EXPECT_EQ(form.Label2.caption(), "-3_click");
}

}  // namespace
