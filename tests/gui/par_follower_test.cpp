// The par follows the game on a thread of its own: proven for each new layout
// and again after each cut, results for a position left behind dropped, and
// what needs no search told at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "auto_player.h"
#include "fakes.h"
#include "forms/random.h"
#include "game/form1.h"
#include "qt/par_follower.h"

namespace {

using play::ParResult;

struct Followed {
  testing_support::FakeHost host;
  forms::ClockRandom random;
  std::unique_ptr<game::Form1> form;
  std::unique_ptr<porteno::ParFollower> par;
  std::vector<ParResult> told;

  explicit Followed(std::uint64_t seed) {
    random.fixSeed(seed);
    form = std::make_unique<game::Form1>(host, random);
    form->Form_Load();
    form->Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
    par = std::make_unique<porteno::ParFollower>(*form);
    QObject::connect(par.get(), &porteno::ParFollower::changed,
                     [this](const ParResult& r) { told.push_back(r); });
  }

  // Runs the input thread's events until the par in play is proven: a bounded poll.
  bool proven() {
    const QDeadlineTimer deadline(60000);
    while (!par->current().proven() && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return par->current().proven();
  }

  // Runs the input thread's events until nothing more will be told of the
  // position in play: a bounded poll.
  bool settled() {
    const QDeadlineTimer deadline(60000);
    while (!par->settled() && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return par->settled();
  }

  void press(const play::ParClick& c) {
    form->Form_MouseDown(game::kLeftButton, 0, c.x, c.y);
    par->follow();
  }
};

TEST(ParFollower, ProvesEachNewLayoutAndEachPositionAfterACut) {
  Followed g(20);  // par 5
  g.par->follow();
  EXPECT_EQ(g.par->current().state, ParResult::State::Open);  // the search runs elsewhere
  ASSERT_TRUE(g.proven());
  EXPECT_EQ(g.par->current().low, 5);
  for (int left = 4; left >= 1; --left) {
    g.press(g.par->current().clicks.front());
    ASSERT_TRUE(g.proven());
    EXPECT_EQ(g.par->current().low, left);
  }
  g.press(g.par->current().clicks.front());
  EXPECT_EQ(g.host.dialogsShown, 1);
  // Solved needs no search, and is told at once.
  EXPECT_EQ(g.par->current().state, ParResult::State::Solved);
  EXPECT_EQ(g.told.back().state, ParResult::State::Solved);

  // Nothing new, nothing told.
  const std::size_t count = g.told.size();
  g.par->follow();
  EXPECT_EQ(g.told.size(), count);
}

TEST(ParFollower, DropsTheResultOfAPositionLeftBehind) {
  Followed g(20);  // par 5
  const ParResult before = play::solvePar(play::positionOf(*g.form));
  ASSERT_EQ(before.low, 5);
  g.par->follow();
  // The search of the first position ends and posts its result while the
  // input thread runs no events; the cut comes before that result is read.
  const QDeadlineTimer deadline(60000);
  while (g.par->searching() && !deadline.hasExpired())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(g.par->searching());
  g.press(before.clicks.front());
  const std::size_t fromHere = g.told.size();
  ASSERT_TRUE(g.proven());
  for (std::size_t i = fromHere; i < g.told.size(); ++i) EXPECT_LE(g.told[i].low, 4) << "result " << i;
  EXPECT_EQ(g.par->current().low, 4);

  // A new game in the middle of a long search: what is told from then on solves the new board.
  Followed h(15);  // par 6, a long search
  h.par->follow();
  h.form->z_start_Click();
  h.par->follow();
  const std::size_t fromNew = h.told.size();
  ASSERT_TRUE(h.proven());
  for (std::size_t i = fromNew; i < h.told.size(); ++i) {
    if (h.told[i].high == 0) continue;
    Followed replay(*h.random.layoutNumber());
    for (const play::ParClick& c : h.told[i].clicks)
      replay.form->Form_MouseDown(game::kLeftButton, 0, c.x, c.y);
    EXPECT_EQ(replay.host.dialogsShown, 1) << "result " << i;
  }
}

// A cut's search given and at once overtaken by a position that needs none
// (the same start again, proven before): the follower is idle afterwards,
// whether or not its thread had taken the search in between.
TEST(ParFollower, IsIdleOnceThePositionInPlayNeedsNoSearch) {
  Followed g(20);
  g.par->follow();
  ASSERT_TRUE(g.proven());
  const ParResult start = g.par->current();
  for (int i = 0; i < 100; ++i) {
    g.press(start.clicks.front());
    g.random.dealNext(20);
    g.form->z_start_Click();
    g.par->follow();
    ASSERT_TRUE(g.par->settled()) << "round " << i;
    const QDeadlineTimer deadline(60000);
    while (g.par->searching() && !deadline.hasExpired())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(g.par->searching()) << "round " << i;
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(g.par->current().low, start.low);
}

TEST(ParFollower, AtTheBlockLimitItSaysUnsolvableOnceWithNoSearch) {
  Followed g(3);
  g.form->blockCount = game::Form1::kBlockLimit;
  g.par->follow();
  EXPECT_EQ(g.par->current().state, ParResult::State::Unsolvable);
  g.par->follow();
  QCoreApplication::processEvents();
  ASSERT_EQ(g.told.size(), 1U);
  EXPECT_EQ(g.told[0].state, ParResult::State::Unsolvable);
}

// The layout's start is the score's par: searched until proven, however long
// that takes. A later position is searched as far as the play cap, and
// settles for an honest range there.
TEST(ParFollower, TheStartIsProvenPastThePlayCapALaterPositionStopsAtIt) {
  Followed g(206);  // par 6, and after the auto player's first cut a position as hard
  const play::ParPosition start = play::positionOf(*g.form);
  play::ParLimits capped;
  capped.nodes = play::kPlayNodes;
  ASSERT_EQ(play::solvePar(start, capped).state, ParResult::State::Open) << "a start the cap leaves open";
  g.par->follow();
  ASSERT_TRUE(g.settled());
  EXPECT_EQ(g.par->cuts(), 0);
  EXPECT_EQ(g.par->current().state, ParResult::State::Proven);
  EXPECT_EQ(g.par->current().low, 6);
  EXPECT_GT(g.par->current().nodes, play::kPlayNodes);
  EXPECT_EQ(g.told.back().state, ParResult::State::Proven);

  const auto at = testing_support::nextCut(*g.form);
  ASSERT_TRUE(at);
  g.press({at->first, at->second});
  ASSERT_TRUE(g.settled());
  EXPECT_EQ(g.par->cuts(), 1);
  const ParResult left = g.par->current();
  ASSERT_EQ(left.state, ParResult::State::Open) << "settled at the cap";
  EXPECT_LE(left.nodes, 2 * play::kPlayNodes);
  EXPECT_EQ(g.told.back().state, ParResult::State::Open);
  // Honest against the whole search, and no lower than the bound carried: the par before less one.
  const ParResult full = play::solvePar(play::positionOf(*g.form));
  ASSERT_EQ(full.state, ParResult::State::Proven);
  EXPECT_LE(left.low, full.low);
  EXPECT_GE(left.low, 5);
  if (left.high > 0) {
    EXPECT_GE(left.high, full.low);
  }
}

// Ended in the middle of a long search, it stops it and ends.
// The search's thread must be stopped and joined before what it reads goes;
// the sanitizer build sees it if not, and a thread left searching hangs the test.
TEST(ParFollower, EndsWhileSearching) {
  auto g = std::make_unique<Followed>(15);
  g->par->follow();
  ASSERT_TRUE(g->par->searching());
  ASSERT_FALSE(g->par->settled());
  g.reset();
}

}  // namespace
