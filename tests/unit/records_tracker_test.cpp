// The game followed for its result: starts, cuts with their band counts, the solve, and the
// finished game kept through the next one.
#include <gtest/gtest.h>

#include <vector>

#include "auto_player.h"
#include "fakes.h"
#include "game/form1.h"
#include "play/records_tracker.h"

namespace {

using testing_support::FakeHost;
using testing_support::ScriptedRandom;

struct Game {
  FakeHost host;
  ScriptedRandom random{{}, 20240611};
  game::Form1 form{host, random};
  play::GameTracker tracker;
  play::LayoutName layout{11, false};
  int solves = 0;

  Game() {
    form.Form_Load();
    form.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
    // The tracker looks after every handler; the dialog's closing deals the next layout.
    host.whileDialogUp = [this] {
      ++solves;
      EXPECT_TRUE(tracker.observe(form, layout).solved);
      layout = {layout.number + 1, false};
      form.Form_Activate();
    };
  }
  // Cuts until the game is solved; how many cuts it took.
  int playToTheEnd() {
    const int before = solves;
    int cuts = 0;
    while (solves == before) {
      const auto point = testing_support::nextCut(form);
      if (!point) {
        ADD_FAILURE() << "the player found no cut";
        break;
      }
      form.Form_MouseDown(game::kLeftButton, 0, point->first, point->second);
      ++cuts;
      if (solves == before) {
        EXPECT_TRUE(tracker.observe(form, layout).cut);
      }
    }
    return cuts;
  }
};

TEST(GameTracker, CountsCutsAndKeepsTheFinishedGameThroughTheNextOne) {
  Game g;
  EXPECT_TRUE(g.tracker.observe(g.form, g.layout).started);
  EXPECT_EQ(g.tracker.current().cuts(), 0);
  g.tracker.setPar({11, false}, {5, 5});
  g.tracker.setPar({99, false}, {2, 2});  // a late answer for another layout
  const play::GameTracker::Change nothing = g.tracker.observe(g.form, g.layout);
  EXPECT_FALSE(nothing.started || nothing.cut || nothing.solved);

  const int cuts = g.playToTheEnd();
  ASSERT_TRUE(g.tracker.finished().has_value());
  const play::GameRecord& done = *g.tracker.finished();
  EXPECT_EQ(done.layout, (play::LayoutName{11, false}));
  EXPECT_EQ(done.cuts(), cuts);
  EXPECT_TRUE(done.solved);
  EXPECT_EQ(done.par, (play::ParRange{5, 5}));
  EXPECT_EQ(done.inBand.back(), 6);
  for (int n : done.inBand) EXPECT_TRUE(n >= 0 && n <= 6);

  // The dialog dealt layout 12: the finished game stays while it is played.
  EXPECT_TRUE(g.tracker.observe(g.form, g.layout).started);
  EXPECT_EQ(g.tracker.current().layout, (play::LayoutName{12, false}));
  EXPECT_EQ(g.tracker.current().cuts(), 0);
  EXPECT_EQ(g.tracker.current().par, play::ParRange{});
  ASSERT_TRUE(g.tracker.finished().has_value());
  const auto point = testing_support::nextCut(g.form);
  ASSERT_TRUE(point.has_value());
  g.form.Form_MouseDown(game::kLeftButton, 0, point->first, point->second);
  EXPECT_TRUE(g.tracker.observe(g.form, g.layout).cut);
  EXPECT_TRUE(g.tracker.finished().has_value());

  // Left for a new game: the finished one goes.
  g.form.z_start_Click();
  g.layout = {13, false};
  EXPECT_TRUE(g.tracker.observe(g.form, g.layout).started);
  EXPECT_FALSE(g.tracker.finished().has_value());
}

TEST(GameTracker, ARestartBeforeTheFirstCutIsStillAStartAndLetsTheFinishedGameGo) {
  Game g;
  g.tracker.observe(g.form, g.layout);
  g.playToTheEnd();
  EXPECT_TRUE(g.tracker.observe(g.form, g.layout).started);
  ASSERT_TRUE(g.tracker.finished().has_value());
  // The same layout again, before any cut: nothing on the board changes, so the front end says so.
  g.form.z_start_Click();
  g.tracker.restarted(g.form, g.layout);
  EXPECT_FALSE(g.tracker.observe(g.form, g.layout).started);
  EXPECT_FALSE(g.tracker.finished().has_value());

  // A restart in mid-game is seen by the block count falling back.
  const auto point = testing_support::nextCut(g.form);
  ASSERT_TRUE(point.has_value());
  g.form.Form_MouseDown(game::kLeftButton, 0, point->first, point->second);
  EXPECT_TRUE(g.tracker.observe(g.form, g.layout).cut);
  EXPECT_EQ(g.tracker.current().cuts(), 1);
  g.form.z_start_Click();
  EXPECT_TRUE(g.tracker.observe(g.form, g.layout).started);
  EXPECT_EQ(g.tracker.current().cuts(), 0);
}

// The fewest cuts still needed after each cut, as the par's follower learns
// them: one a cut, for the game in play only, kept with the finished game.
TEST(GameTracker, KeepsTheCutsLeftAfterEachCutOfTheGameInPlay) {
  Game g;
  g.tracker.observe(g.form, g.layout);
  const play::LayoutName first = g.layout;
  g.tracker.setLeft(first, 1, {4, 4});  // no cut made yet
  const auto cut = [&g] {
    const auto point = testing_support::nextCut(g.form);
    ASSERT_TRUE(point.has_value());
    g.form.Form_MouseDown(game::kLeftButton, 0, point->first, point->second);
    ASSERT_TRUE(g.tracker.observe(g.form, g.layout).cut);
  };
  ASSERT_NO_FATAL_FAILURE(cut());
  ASSERT_NO_FATAL_FAILURE(cut());
  EXPECT_EQ(g.tracker.current().left, (std::vector<play::ParRange>{{}, {}}));
  g.tracker.setLeft(first, 2, {6, 8});
  g.tracker.setLeft(first, 1, {5, 5});
  g.tracker.setLeft(first, 2, {7, 7});  // narrowed later
  for (const int wrong : {0, -1, 3, 1 << 30}) g.tracker.setLeft(first, wrong, {1, 1});
  g.tracker.setLeft({first.number + 1, false}, 1, {1, 1});  // a late answer for another layout
  g.tracker.setLeft({first.number, true}, 1, {1, 1});       // the same number as a day's layout
  EXPECT_EQ(g.tracker.current().left, (std::vector<play::ParRange>{{5, 5}, {7, 7}}));
  EXPECT_EQ(g.tracker.current().left.size(), g.tracker.current().inBand.size());

  const int more = g.playToTheEnd();
  ASSERT_TRUE(g.tracker.finished().has_value());
  const play::GameRecord& done = *g.tracker.finished();
  ASSERT_EQ(done.left.size(), done.inBand.size()) << "the solving cut has its place too";
  EXPECT_EQ(done.cuts(), 2 + more);
  EXPECT_EQ(done.left[0], (play::ParRange{5, 5}));
  EXPECT_EQ(done.left[1], (play::ParRange{7, 7}));
  // The next layout starts with none.
  EXPECT_TRUE(g.tracker.observe(g.form, g.layout).started);
  EXPECT_TRUE(g.tracker.current().left.empty());
}

}  // namespace
