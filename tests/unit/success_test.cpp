// The goal test and the success sequence: region count, dialog placement,
// the modal show as the very last step, and the activation that follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using namespace testing_support;

constexpr double kUnit = 111540.0 / 1200;  // one share on the reference board

class SuccessTest : public GameTest {
 protected:
  void SetUp() override { start(); }

  void setShares(const std::array<double, 6>& shares) {
    for (std::size_t k = 0; k < 6; ++k) form.ColourArea[k] = shares[k] * kUnit;
  }
};

struct GoalCase {
  std::array<double, 6> shares;
  bool solved;
};

std::ostream& operator<<(std::ostream& os, const GoalCase& c) {
  return os << ::testing::PrintToString(c.shares);
}

class Goal : public SuccessTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(Goal, AllSixMustLieInTheBand) {
  setShares(GetParam().shares);
  form.ShowStatus();
  EXPECT_EQ(host.dialogsShown, GetParam().solved ? 1 : 0);
  // Hidden figures decide the same way.
  form.z_numeric_Click();
  EXPECT_EQ(host.dialogsShown, GetParam().solved ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, Goal,
                         ::testing::Values(GoalCase{{200, 200, 200, 200, 200, 200}, true},
                                           GoalCase{{190, 210, 190, 210, 200, 200}, true},
                                           GoalCase{{189, 200, 200, 200, 200, 200}, false},
                                           GoalCase{{200, 200, 200, 200, 200, 211}, false},
                                           GoalCase{{189.6, 200, 200, 200, 200, 210.4}, true},
                                           GoalCase{{200, 200, 200, 200, 210.6, 200}, false},
                                           GoalCase{{200, 200, 200, 200, 200, 0}, false}));

struct PlacementCase {
  forms::TwipsRect main, dialog;
  double left, top;
};

std::ostream& operator<<(std::ostream& os, const PlacementCase& c) {
  return os << "main " << c.main.left << "," << c.main.top << " " << c.main.width << "x" << c.main.height;
}

class Placement : public SuccessTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, DialogJutsOutRightAndSitsAThirdDown) {
  const PlacementCase& c = GetParam();
  host.window = c.main;
  host.dialog = c.dialog;
  setShares({200, 200, 200, 200, 200, 200});
  form.ShowStatus();
  ASSERT_EQ(host.shownAt.size(), 1U);
  EXPECT_DOUBLE_EQ(host.shownAt[0].left, c.left);
  EXPECT_DOUBLE_EQ(host.shownAt[0].top, c.top);
  EXPECT_EQ(host.dialogsCreated, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Placement,
    ::testing::Values(
        // 1380 + 6885 - 0.7 * 3975; 600 + (6015 - 2445) / 3 + 300
        PlacementCase{{1380, 600, 6885, 6015}, {945, 1230, 3975, 2445}, 5482.5, 2090},
        // The third is exact, not whole: 3571 / 3.
        PlacementCase{{0, 0, 6885, 6016}, {945, 1230, 3975, 2445}, 4102.5, 1190 + 1.0 / 3 + 300},
        // A main window lower than the dialog: the dialog rises above its top.
        PlacementCase{{-500, 9000, 3000, 2000}, {0, 0, 4000, 2600}, -300, 9100},
        PlacementCase{{18000, 9000, 6885, 6015}, {945, 1230, 3975, 2445}, 22102.5, 10490}));

TEST_F(SuccessTest, RegionCountFirstThenCreateLeftTopAndShowLast) {
  setShares({200, 200, 200, 200, 200, 200});
  host.log.clear();
  Snapshot atShow;
  host.whileDialogUp = [&] { atShow = snap(); };
  form.ShowStatus();
  EXPECT_EQ(host.log, (std::vector<std::string>{"busy+", "busy-", "create", "left", "top", "show"}));
  EXPECT_EQ(atShow.statusCaption, " 6 Areas");
  EXPECT_EQ(atShow.statusColour, kLightRed);
  // Nothing happens after the dialog closes.
  EXPECT_EQ(differences(atShow, snap()), "");
}

TEST_F(SuccessTest, ExistingDialogIsNotCreatedAgain) {
  setShares({200, 200, 200, 200, 200, 200});
  host.dialogAlive = true;
  host.log.clear();
  form.ShowStatus();
  EXPECT_EQ(host.log, (std::vector<std::string>{"busy+", "busy-", "left", "top", "show"}));
  EXPECT_EQ(host.dialogsCreated, 0);
}

TEST_F(SuccessTest, EveryRefreshOfASolvedPuzzleShowsTheDialogAgain) {
  setShares({195, 205, 200, 200, 190, 210});
  form.z_numeric_Click();
  form.z_numeric_Click();
  form.Label2_Click();  // the region count alone shows nothing
  EXPECT_EQ(host.dialogsShown, 2);
  EXPECT_EQ(host.dialogsCreated, 2);
}

// A cut that solves the puzzle, with the real chain behind the dialog: its
// closing activates the main window, which lays out a new game before the
// press handler returns.
TEST_F(SuccessTest, SolvingCutShowsDialogOnceAndActivationStartsANewGame) {
  // The vertical cut at (200, 12) moves 118 x 12 units from colour 2 to colour 0.
  const double moved = 118 * 12;
  form.ColourArea.fill(200 * kUnit);
  form.ColourArea[0] -= moved;
  form.ColourArea[2] += moved;
  form.ShowStatus();
  ASSERT_EQ(host.dialogsShown, 0);

  std::string labelAtShow;
  int blocksAtShow = 0;
  int nextAtShow = 0;
  int raisedAtShow = -1;
  bool swatchesShown = false;
  std::vector<game::Block> tableAtShow;
  host.whileDialogUp = [&] {
    labelAtShow = form.Label2.caption();
    blocksAtShow = form.blockCount;
    nextAtShow = form.nextColour;
    raisedAtShow = raisedSwatch(form);
    swatchesShown =
        std::all_of(form.Shape1.begin(), form.Shape1.end(), [](const auto& sw) { return sw.visible(); });
    tableAtShow = blocksInPlay(form);
    form.Form_Activate();
  };
  random.push({0.5, 0.5, 0.5, 0.5});
  press(200, 12);

  EXPECT_EQ(host.dialogsShown, 1);
  EXPECT_EQ(host.dialogsCreated, 1);
  // The cut was complete before the dialog came up.
  EXPECT_EQ(blocksAtShow, 7);
  EXPECT_EQ(nextAtShow, 10);
  EXPECT_EQ(raisedAtShow, 1);
  EXPECT_TRUE(swatchesShown);
  EXPECT_EQ(labelAtShow, " " + std::to_string(regionCount(tableAtShow)) + " Areas");
  EXPECT_EQ(labelAtShow, " 7 Areas");
  ASSERT_EQ(host.shownAt.size(), 1U);
  // The main window was centred at start-up: (19200 - 6885) / 2, (10800 - 6015) / 2.
  EXPECT_DOUBLE_EQ(host.shownAt[0].left, 6157.5 + 6885 - 0.7 * 3975);
  EXPECT_DOUBLE_EQ(host.shownAt[0].top, 2392.5 + 1190 + 300);

  EXPECT_EQ(form.blockCount, 6);
  EXPECT_EQ(form.nextColour, forms::kLightBlue);
  EXPECT_EQ(form.Label2.caption(), " 0_click");
  EXPECT_EQ(random.drawn, 8);
  EXPECT_TRUE(
      SamePicture(form.surface, expectedNewGame(451, 353, layoutFor(451, 353, {0.5, 0.5, 0.5, 0.5}))));
}

}  // namespace
