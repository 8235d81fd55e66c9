// The automatic player solves random layouts through the press handler
// alone, within the block limit; the success sequence runs once per solve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "auto_player.h"
#include "test_support.h"

namespace {

using namespace testing_support;

// PORTENO_PLAYER_SEED repeats a run; otherwise every run takes new layouts.
constexpr std::uint64_t kFixedSeed = 20261220;

std::uint64_t baseSeed() {
  if (const char* s = std::getenv("PORTENO_PLAYER_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

int layoutCount() {
  if (const char* s = std::getenv("PORTENO_PLAYER_LAYOUTS")) return std::max(1, std::atoi(s));
  return 1000;
}

TEST(AutoPlayer, SolvesRandomLayoutsWithinTheLimit) {
  const std::uint64_t base = baseSeed();
  const int layouts = layoutCount();
  std::cout << "[ player   ] base seed " << base << " (PORTENO_PLAYER_SEED repeats it)\n";
  long long totalCuts = 0;
  int worst = 0;
  std::uint64_t worstSeed = 0;
  int failures = 0;

  // One more layout always comes from the same fixed seed.
  for (int i = 0; i <= layouts && failures < 5; ++i) {
    const std::uint64_t seed = i == layouts ? kFixedSeed : base + static_cast<std::uint64_t>(i);
    SCOPED_TRACE(::testing::Message() << "layout seed " << seed);
    FakeHost host;
    ScriptedRandom random({}, seed);
    game::Form1 form(host, random);
    form.Form_Load();
    form.Form_Resize(451, 353);

    int cuts = 0;
    std::string labelAtShow;
    std::vector<game::Block> tableAtShow;
    host.whileDialogUp = [&] {
      labelAtShow = form.Label2.caption();
      tableAtShow = blocksInPlay(form);
      form.Form_Activate();  // the closing dialog activates the main window
    };
    while (host.dialogsShown == 0) {
      const auto point = nextCut(form);
      if (!point) break;
      const int before = form.blockCount;
      form.Form_MouseDown(game::kLeftButton, 0, point->first, point->second);
      if (host.dialogsShown == 0 && form.blockCount != before + 1) {
        ADD_FAILURE() << "the planned press at (" << point->first << "," << point->second << ") did not cut";
        break;
      }
      ++cuts;
    }

    const bool ok = host.dialogsShown == 1 && cuts <= 193;
    if (!ok) {
      ++failures;
      ADD_FAILURE() << "not solved: " << cuts << " cuts, dialog shown " << host.dialogsShown << " times";
      continue;
    }
    totalCuts += cuts;
    if (cuts > worst) {
      worst = cuts;
      worstSeed = seed;
    }
    EXPECT_EQ(host.dialogsCreated, 1);
    EXPECT_EQ(labelAtShow, (regionCount(tableAtShow) < 0 ? "" : " ") +
                               std::to_string(regionCount(tableAtShow)) + " Areas");
    EXPECT_EQ(static_cast<int>(tableAtShow.size()), 6 + cuts);
    ASSERT_EQ(host.shownAt.size(), 1U);
    // Start-up centred the main window at (6157.5, 2392.5) on the 19200 x 10800 screen.
    EXPECT_DOUBLE_EQ(host.shownAt[0].left, 6157.5 + 6885 - 0.7 * 3975);
    EXPECT_DOUBLE_EQ(host.shownAt[0].top, 2392.5 + (6015 - 2445) / 3.0 + 300);
    // The activation laid out the next puzzle.
    EXPECT_EQ(form.blockCount, 6);
    EXPECT_EQ(random.drawn, 8);
  }

  const int played = layouts + 1;
  const double mean = played > failures ? static_cast<double>(totalCuts) / (played - failures) : 0;
  std::cout << "[ player   ] " << played << " layouts: mean " << mean << " cuts, worst " << worst << " (seed "
            << worstSeed << ")\n";
  ::testing::Test::RecordProperty("layouts", played);
  ::testing::Test::RecordProperty("mean_cuts", std::to_string(mean));
  ::testing::Test::RecordProperty("worst_cuts", worst);
}

// The player's own promise: it stops on a solved board and never asks for a
// press the rules refuse.
class AutoPlayerLimits : public GameTest {};

TEST_F(AutoPlayerLimits, StopsOnASolvedBoardAndAtTheLimit) {
  start();
  ASSERT_TRUE(nextCut(form).has_value());
  form.ColourArea.fill(111540.0 / 6);
  EXPECT_FALSE(nextCut(form).has_value());
  form.ColourArea = {2620, 16506, 2816, 5624, 67072, 16384};
  form.blockCount = 199;
  EXPECT_FALSE(nextCut(form).has_value());
}

}  // namespace
