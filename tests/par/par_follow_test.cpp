// Which positions of the game in play get their par searched, and how far,
// with the search run right here in place of a thread or a worker.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>

#include "fakes.h"
#include "forms/random.h"
#include "game/form1.h"
#include "play/par.h"
#include "play/par_follow.h"

namespace {

using play::ParFollow;
using play::ParResult;

struct Game {
  testing_support::FakeHost host;
  forms::ClockRandom random;
  std::unique_ptr<game::Form1> form;
  ParFollow follow;

  explicit Game(std::uint64_t seed) {
    random.fixSeed(seed);
    form = std::make_unique<game::Form1>(host, random);
    form->Form_Load();
    form->Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
  }

  void press(const play::ParClick& c) { form->Form_MouseDown(game::kLeftButton, 0, c.x, c.y); }
  // A cut somewhere that is not `avoid`, from a generator of its own.
  void cutElsewhere(const play::ParClick& avoid, std::uint64_t seed) {
    std::mt19937_64 pick(seed);
    const int before = form->blockCount;
    while (form->blockCount == before) {
      const play::ParClick c{static_cast<int>(7 + pick() % 331), static_cast<int>(7 + pick() % 339)};
      if (c == avoid) continue;
      press(c);
    }
  }
  // The same layout dealt again, as R does.
  void again() {
    random.dealNext(*random.layoutNumber());
    form->z_start_Click();
  }
  // Runs `job` as a front end would, to its end, and hands the result back.
  ParResult run(const ParFollow::Job& job) {
    play::ParLimits limits;
    limits.nodes = job.nodes;
    const ParResult r = play::solvePar(job.position, limits);
    EXPECT_TRUE(follow.found(job.ticket, r, true));
    return r;
  }
};

TEST(ParFollow, TheStartIsSearchedUntilProvenALaterPositionAsFarAsThePlayCap) {
  Game g(20);  // par 5
  const std::optional<ParFollow::Job> start = g.follow.look(*g.form);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->nodes, 0U) << "the score's par is proven, however long it takes";
  EXPECT_EQ(start->ticket, g.follow.ticket());
  EXPECT_EQ(start->position.atLeast, 0);
  EXPECT_EQ(g.follow.cuts(), 0);
  EXPECT_FALSE(g.follow.settled());
  // What is known with no search is there at once.
  EXPECT_EQ(g.follow.current().state, ParResult::State::Open);
  EXPECT_EQ(g.follow.current().low, play::quickPar(start->position).low);
  // The same position again gives nothing new.
  EXPECT_FALSE(g.follow.look(*g.form));
  EXPECT_EQ(g.follow.ticket(), start->ticket);

  const ParResult par = g.run(*start);
  ASSERT_EQ(par.state, ParResult::State::Proven);
  EXPECT_EQ(par.low, 5);
  EXPECT_TRUE(g.follow.settled());
  EXPECT_EQ(g.follow.current().low, 5);

  g.press(par.clicks.front());
  const std::optional<ParFollow::Job> after = g.follow.look(*g.form);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->nodes, play::kPlayNodes);
  EXPECT_EQ(g.follow.cuts(), 1);
  EXPECT_GT(after->ticket, start->ticket);
  EXPECT_EQ(after->position.atLeast, 4);
  EXPECT_GE(g.follow.current().low, 4) << "the bound is known before any search";
  const ParResult left = g.run(*after);
  EXPECT_EQ(left.state, ParResult::State::Proven);
  EXPECT_EQ(left.low, 4);
}

// One cut on, the par before it less one is carried, and the search with it
// finds what the search without it finds, on a solution's cut and off it.
TEST(ParFollow, TheBoundCarriedAcrossACutLeavesTheParAsItIs) {
  struct Case {
    std::uint64_t seed;
    bool alongASolution;
  } cases[] = {{20, true}, {20, false}, {26, true}, {26, false}, {77, false}, {6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << (c.alongASolution ? " along" : " off"));
    Game g(c.seed);
    const ParResult start = g.run(*g.follow.look(*g.form));
    ASSERT_EQ(start.state, ParResult::State::Proven);
    if (c.alongASolution)
      g.press(start.clicks.front());
    else
      g.cutElsewhere(start.clicks.front(), c.seed);
    const std::optional<ParFollow::Job> job = g.follow.look(*g.form);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->position.atLeast, start.low - 1);
    const ParResult told = play::solvePar(job->position);
    const ParResult alone = play::solvePar(play::positionOf(*g.form));
    ASSERT_EQ(alone.state, ParResult::State::Proven);
    EXPECT_EQ(told.state, ParResult::State::Proven);
    EXPECT_EQ(told.low, alone.low);
    EXPECT_EQ(told.clicks.size(), static_cast<std::size_t>(alone.low));
    if (c.alongASolution) {
      EXPECT_EQ(alone.low, start.low - 1);
    }
  }

  // An open range's low end is carried as well; a new layout carries nothing.
  Game g(20);
  const std::optional<ParFollow::Job> start = g.follow.look(*g.form);
  ASSERT_TRUE(start);
  ParResult partial;
  partial.state = ParResult::State::Open;
  partial.low = 3;
  ASSERT_TRUE(g.follow.found(start->ticket, partial, false));
  EXPECT_FALSE(g.follow.settled());
  g.cutElsewhere({}, 1);
  const std::optional<ParFollow::Job> cut = g.follow.look(*g.form);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->position.atLeast, 2);
  g.form->z_start_Click();
  const std::optional<ParFollow::Job> fresh = g.follow.look(*g.form);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->position.atLeast, 0);
  EXPECT_EQ(fresh->nodes, 0U);
  EXPECT_EQ(g.follow.cuts(), 0);
}

TEST(ParFollow, AResultForAPositionLeftOrAfterTheFinalOneIsDropped) {
  Game g(20);
  const std::optional<ParFollow::Job> start = g.follow.look(*g.form);
  ASSERT_TRUE(start);
  const ParResult par = play::solvePar(start->position);
  g.press(par.clicks.front());
  const std::optional<ParFollow::Job> after = g.follow.look(*g.form);
  ASSERT_TRUE(after);
  const ParResult known = g.follow.current();

  // The start's search ends after the cut: its par is not this position's.
  EXPECT_FALSE(g.follow.found(start->ticket, par, true));
  EXPECT_EQ(g.follow.current().low, known.low);
  EXPECT_FALSE(g.follow.settled());

  // Each narrower range, then the end; nothing after it.
  ParResult narrower = known;
  narrower.low = 3;
  narrower.high = 6;
  EXPECT_TRUE(g.follow.found(after->ticket, narrower, false));
  EXPECT_EQ(g.follow.current().high, 6);
  EXPECT_FALSE(g.follow.settled());
  const ParResult left = play::solvePar(after->position);
  EXPECT_TRUE(g.follow.found(after->ticket, left, true));
  EXPECT_TRUE(g.follow.settled());
  EXPECT_FALSE(g.follow.found(after->ticket, narrower, false));
  EXPECT_FALSE(g.follow.found(after->ticket, narrower, true));
  EXPECT_EQ(g.follow.current().state, ParResult::State::Proven);
  EXPECT_EQ(g.follow.current().low, 4);
  // A ticket never given is no one's.
  EXPECT_FALSE(g.follow.found(after->ticket + 1, narrower, true));
}

TEST(ParFollow, TheSameStartAgainHasItsProvenParAtOnce) {
  Game g(20);
  const std::uint64_t first = *g.random.layoutNumber();
  const ParResult par = g.run(*g.follow.look(*g.form));
  ASSERT_EQ(par.state, ParResult::State::Proven);
  g.press(par.clicks.front());
  ASSERT_TRUE(g.follow.look(*g.form));

  // R: the same layout dealt again.
  g.again();
  EXPECT_FALSE(g.follow.look(*g.form)) << "no search for a start proven before";
  EXPECT_TRUE(g.follow.settled());
  EXPECT_EQ(g.follow.cuts(), 0);
  EXPECT_EQ(g.follow.current().state, ParResult::State::Proven);
  EXPECT_EQ(g.follow.current().low, 5);
  EXPECT_EQ(g.follow.current().clicks, par.clicks);
  // Its first cut carries the par it gave.
  g.press(par.clicks.front());
  const std::optional<ParFollow::Job> cut = g.follow.look(*g.form);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->position.atLeast, 4);

  // Another layout is searched, and its proven start takes the first one's place.
  g.form->z_start_Click();
  const std::optional<ParFollow::Job> other = g.follow.look(*g.form);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->nodes, 0U);
  EXPECT_EQ(other->position.atLeast, 0);
  EXPECT_EQ(g.run(*other).state, ParResult::State::Proven);
  g.random.dealNext(first);
  g.form->z_start_Click();
  const std::optional<ParFollow::Job> back = g.follow.look(*g.form);
  ASSERT_TRUE(back) << "one start is remembered, the last proven";
  EXPECT_EQ(g.run(*back).low, 5);

  // A start whose search ended open (stopped) is not remembered.
  Game h(26);
  const std::optional<ParFollow::Job> open = h.follow.look(*h.form);
  ASSERT_TRUE(open);
  ParResult stopped = h.follow.current();
  EXPECT_TRUE(h.follow.found(open->ticket, stopped, true));
  h.cutElsewhere({}, 3);
  ASSERT_TRUE(h.follow.look(*h.form));
  h.again();
  const std::optional<ParFollow::Job> searched = h.follow.look(*h.form);
  ASSERT_TRUE(searched) << "an open start is searched again";
  EXPECT_EQ(searched->nodes, 0U);
}

TEST(ParFollow, WhatNeedsNoSearchIsSettledWithNoJob) {
  // The block limit reached.
  Game g(3);
  g.form->blockCount = game::Form1::kBlockLimit;
  EXPECT_FALSE(g.follow.look(*g.form));
  EXPECT_EQ(g.follow.current().state, ParResult::State::Unsolvable);
  EXPECT_TRUE(g.follow.settled());
  const std::uint64_t ticket = g.follow.ticket();
  EXPECT_FALSE(g.follow.look(*g.form));
  EXPECT_EQ(g.follow.ticket(), ticket) << "the same position is not looked at twice";

  // Solved by the last cut of a solution.
  Game s(26);
  const ParResult par = s.run(*s.follow.look(*s.form));
  ASSERT_EQ(par.state, ParResult::State::Proven);
  for (const play::ParClick& c : par.clicks) {
    s.press(c);
    const std::optional<ParFollow::Job> job = s.follow.look(*s.form);
    if (s.host.dialogsShown > 0) {
      EXPECT_FALSE(job);
    } else {
      ASSERT_TRUE(job);
      s.run(*job);
    }
  }
  ASSERT_EQ(s.host.dialogsShown, 1);
  EXPECT_EQ(s.follow.current().state, ParResult::State::Solved);
  EXPECT_TRUE(s.follow.settled());
}

}  // namespace
