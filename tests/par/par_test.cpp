// The par against brute force through the game's own press handler, on small
// boards and on seeds of the standard board, and its clicks replayed in the core.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fakes.h"
#include "forms/random.h"
#include "game/form1.h"
#include "play/par.h"
#include "play/par_text.h"

namespace {

using play::ParResult;

// A game dealt from `seed` in a client area of the given size.
struct Game {
  testing_support::FakeHost host;
  forms::ClockRandom random;
  std::unique_ptr<game::Form1> form;

  explicit Game(std::uint64_t seed, int width = game::Form1::kClientWidth,
                int height = game::Form1::kClientHeight) {
    random.fixSeed(seed);
    form = std::make_unique<game::Form1>(host, random);
    form->Form_Load();
    form->Form_Resize(width, height);
  }

  bool solved() const { return host.dialogsShown > 0; }
};

// Presses every click in turn; the number of the press that showed the
// congratulations, 0 when none did.
int replay(Game& g, const std::vector<play::ParClick>& clicks) {
  int first = 0;
  for (std::size_t i = 0; i < clicks.size(); ++i) {
    const int shown = g.host.dialogsShown;
    g.form->Form_MouseDown(game::kLeftButton, 0, clicks[i].x, clicks[i].y);
    if (g.host.dialogsShown > shown && first == 0) first = static_cast<int>(i) + 1;
  }
  return first;
}

// What a press can change in the core, to try a press and take it back.
struct Saved {
  game::BlockSlots table;
  std::array<double, 6> areas;
  std::int16_t count;
  std::int16_t next;

  explicit Saved(const game::Form1& f)
      : table(f.BlockTable), areas(f.ColourArea), count(f.blockCount), next(f.nextColour) {}
  void restore(game::Form1& f) const {
    f.BlockTable = table;
    f.ColourArea = areas;
    f.blockCount = count;
    f.nextColour = next;
  }
};

// Whether some `cuts` presses or fewer solve the game, trying at every depth
// into every block, through the real press handler. The press goes 4 pixels in
// from the edge it does not cut, where the solver's clicks go to the middle.
bool bruteForce(Game& g, int cuts) {
  game::Form1& f = *g.form;
  const Saved saved(f);
  for (int slot = 1; slot <= f.BlocksInUse(); ++slot) {
    const game::Block b = f.BlockTable(slot);
    const int left = static_cast<int>(b.left);
    const int top = static_cast<int>(b.top);
    const int width = static_cast<int>(b.right - b.left);
    const int height = static_cast<int>(b.bottom - b.top);
    const bool vertical = width > height;
    const int along = vertical ? width : height;
    for (int d = 4; d <= along - 4; ++d) {
      const int x = vertical ? left + d : left + 4;
      const int y = vertical ? top + 4 : top + d;
      const int shown = g.host.dialogsShown;
      f.Form_MouseDown(game::kLeftButton, 0, x, y);
      const bool cut = f.blockCount != saved.count;
      const bool done = g.host.dialogsShown > shown || (cut && cuts > 1 && bruteForce(g, cuts - 1));
      saved.restore(f);
      if (done) return true;
      if (!cut) break;  // the block is of the next colour or too thin
    }
  }
  return false;
}

// Presses at random where a cut is made, from a generator of its own.
void cutAtRandom(Game& g, int cuts, std::uint64_t seed) {
  std::mt19937_64 pick(seed);
  game::Form1& f = *g.form;
  for (int made = 0; made < cuts;) {
    const int before = f.blockCount;
    f.Form_MouseDown(game::kLeftButton, 0, static_cast<double>(7 + pick() % 331),
                     static_cast<double>(7 + pick() % 339));
    if (f.blockCount != before) ++made;
  }
}

// A small board dealt from `seed`, then `along` cuts of a shortest solution
// (so its par drops by as many), then `random` cuts anywhere.
struct SmallBoard {
  std::uint64_t seed;
  int width;
  int height;
  int along;
  int random;
  int par;  // 0: none within kBruteCuts
};
constexpr int kBruteCuts = 3;

std::unique_ptr<Game> setUp(const SmallBoard& c) {
  auto g = std::make_unique<Game>(c.seed, c.width, c.height);
  if (c.along > 0) {
    Game first(c.seed, c.width, c.height);
    const ParResult r = play::solvePar(play::positionOf(*first.form));
    EXPECT_TRUE(r.proven());
    std::vector<play::ParClick> part(
        r.clicks.begin(),
        r.clicks.begin() + std::min<std::ptrdiff_t>(c.along, static_cast<std::ptrdiff_t>(r.clicks.size())));
    EXPECT_EQ(replay(*g, part), 0);
  }
  cutAtRandom(*g, c.random, c.seed);
  return g;
}

int bruteForcePar(const SmallBoard& c) {
  for (int cuts = 1; cuts <= kBruteCuts; ++cuts) {
    const auto g = setUp(c);
    if (bruteForce(*g, cuts)) return cuts;
  }
  return 0;
}

class SmallBoards : public ::testing::TestWithParam<SmallBoard> {};

TEST_P(SmallBoards, ParIsTheFewestCutsBruteForceFinds) {
  const SmallBoard& c = GetParam();
  EXPECT_EQ(bruteForcePar(c), c.par);

  const auto g = setUp(c);
  play::ParLimits limits;
  limits.nodes = 2'000'000;
  const ParResult r = play::solvePar(play::positionOf(*g->form), limits);
  if (c.par > 0) {
    ASSERT_EQ(r.state, ParResult::State::Proven);
    EXPECT_EQ(r.low, c.par);
    ASSERT_EQ(r.clicks.size(), static_cast<std::size_t>(c.par));
    EXPECT_EQ(replay(*g, r.clicks), c.par);
  } else {
    EXPECT_GT(r.low, kBruteCuts);
    if (r.state == ParResult::State::Proven) {
      EXPECT_EQ(replay(*g, r.clicks), r.low);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Par, SmallBoards,
                         ::testing::Values(SmallBoard{0, 150, 70, 4, 0, 1}, SmallBoard{0, 160, 110, 3, 0, 1},
                                           SmallBoard{1, 180, 110, 4, 0, 1}, SmallBoard{0, 150, 70, 3, 0, 2},
                                           SmallBoard{2, 150, 110, 2, 2, 2}, SmallBoard{3, 160, 70, 4, 0, 2},
                                           SmallBoard{0, 150, 70, 2, 0, 3}, SmallBoard{3, 150, 90, 2, 1, 3},
                                           SmallBoard{0, 160, 90, 2, 1, 3}, SmallBoard{0, 150, 70, 0, 1, 0},
                                           SmallBoard{0, 160, 70, 1, 0, 0}, SmallBoard{2, 150, 70, 3, 2, 0}),
                         [](const ::testing::TestParamInfo<SmallBoard>& p) {
                           const SmallBoard& c = p.param;
                           return "seed" + std::to_string(c.seed) + "_" + std::to_string(c.width) + "x" +
                                  std::to_string(c.height) + "_along" + std::to_string(c.along) + "_random" +
                                  std::to_string(c.random);
                         });

// Seeds of the standard board and their pars, found by the solver and held to
// brute force where a board this size allows it.
struct KnownPar {
  std::uint64_t seed;
  int par;
};

class KnownPars : public ::testing::TestWithParam<KnownPar> {};

TEST_P(KnownPars, ClicksSolveAtTheLastAndNotBefore) {
  const KnownPar& c = GetParam();
  Game g(c.seed);
  const ParResult r = play::solvePar(play::positionOf(*g.form));
  ASSERT_EQ(r.state, ParResult::State::Proven);
  EXPECT_EQ(r.low, c.par);
  EXPECT_EQ(r.high, c.par);
  ASSERT_EQ(r.clicks.size(), static_cast<std::size_t>(c.par));
  EXPECT_EQ(replay(g, r.clicks), c.par);
  EXPECT_EQ(g.host.dialogsShown, 1);
  // No single cut ever solves a new layout: the brute force agrees for these.
  if (c.par == 2) {
    Game fresh(c.seed);
    EXPECT_FALSE(bruteForce(fresh, 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Par, KnownPars,
                         ::testing::Values(KnownPar{165, 2}, KnownPar{430, 2}, KnownPar{1820, 2},
                                           KnownPar{26, 3}, KnownPar{31, 3}, KnownPar{0, 4}, KnownPar{11, 4},
                                           KnownPar{20, 5}, KnownPar{25, 5}, KnownPar{2, 6}, KnownPar{5, 6},
                                           KnownPar{17, 6}),
                         [](const ::testing::TestParamInfo<KnownPar>& p) {
                           return "seed" + std::to_string(p.param.seed) + "_par" +
                                  std::to_string(p.param.par);
                         });

// The direction and the depth make the cut; where across the block the press
// falls does not.
TEST(ParCuts, ThePressAcrossTheCutChangesNothing) {
  for (const std::uint64_t seed : {3U, 8U}) {
    Game g(seed);
    game::Form1& f = *g.form;
    const Saved before(f);
    for (int slot = 1; slot <= 6; ++slot) {
      const game::Block b = f.BlockTable(slot);
      if (static_cast<int>(b.colour) == f.NextColourIndex()) continue;
      const bool vertical = b.right - b.left > b.bottom - b.top;
      const int depth = 11;
      std::optional<Saved> first;
      const int from = static_cast<int>(vertical ? b.top : b.left) + 4;
      const int to = static_cast<int>(vertical ? b.bottom : b.right) - 4;
      for (int across = from; across <= to; ++across) {
        const int x = vertical ? static_cast<int>(b.left) + depth : across;
        const int y = vertical ? across : static_cast<int>(b.top) + depth;
        f.Form_MouseDown(game::kLeftButton, 0, x, y);
        const Saved after(f);
        if (!first) {
          first = after;
          ASSERT_EQ(after.count, before.count + 1);
        }
        for (int s = 1; s <= game::BlockSlots::kSlots; ++s) ASSERT_EQ(after.table(s), first->table(s));
        EXPECT_EQ(after.areas, first->areas);
        before.restore(f);
      }
    }
  }
}

// From the middle of a game the par is again the fewest cuts still needed.
TEST(ParCuts, MidGamePositionsAreSolvedFromWhereTheyStand) {
  for (const std::uint64_t seed : {4U, 9U, 123U, 20270101U}) {
    for (const int cuts : {1, 3, 7, 20}) {
      Game g(seed);
      cutAtRandom(g, cuts, seed * 31 + static_cast<std::uint64_t>(cuts));
      if (g.solved()) continue;
      play::ParLimits limits;
      limits.nodes = 3'000'000;
      const ParResult r = play::solvePar(play::positionOf(*g.form), limits);
      if (r.state == ParResult::State::Proven) {
        EXPECT_EQ(replay(g, r.clicks), r.low) << seed << " after " << cuts;
        EXPECT_EQ(static_cast<int>(r.clicks.size()), r.low);
      } else {
        ASSERT_EQ(r.state, ParResult::State::Open) << seed << " after " << cuts;
        EXPECT_GE(r.low, 1);
      }
    }
  }
}

// The shortest solution's own positions: each has a par one less than the last.
TEST(ParCuts, EachCutAlongASolutionLowersTheParByOne) {
  Game g(33);
  ParResult r = play::solvePar(play::positionOf(*g.form));
  ASSERT_TRUE(r.proven());
  const int par = r.low;
  for (int made = 1; made < par; ++made) {
    const play::ParClick c = r.clicks.front();
    g.form->Form_MouseDown(game::kLeftButton, 0, c.x, c.y);
    r = play::solvePar(play::positionOf(*g.form));
    ASSERT_EQ(r.state, ParResult::State::Proven);
    EXPECT_EQ(r.low, par - made);
  }
  EXPECT_EQ(replay(g, r.clicks), 1);
  const ParResult done = play::quickPar(play::positionOf(*g.form));
  EXPECT_EQ(done.state, ParResult::State::Solved);
  EXPECT_EQ(done.low, 0);
}

TEST(ParCuts, UnsolvableIsSaidWithNoSearch) {
  // The block limit reached.
  {
    Game g(7);
    g.form->blockCount = game::Form1::kBlockLimit;
    const play::ParPosition p = play::positionOf(*g.form);
    EXPECT_EQ(p.cutsLeft, 0);
    EXPECT_EQ(play::quickPar(p).state, ParResult::State::Unsolvable);
    EXPECT_EQ(play::solvePar(p).state, ParResult::State::Unsolvable);
  }
  // One cut left where at least one is needed that gives to a colour five turns away.
  {
    Game g(2);
    play::ParPosition p = play::positionOf(*g.form);
    p.cutsLeft = 1;
    EXPECT_EQ(play::quickPar(p).state, ParResult::State::Unsolvable);
  }
  // Only blocks too thin to cut, or only of the colour whose turn it is.
  {
    Game g(7);
    play::ParPosition p = play::positionOf(*g.form);
    for (play::ParBlock& b : p.blocks) b.right = b.left + 7;
    EXPECT_EQ(play::quickPar(p).state, ParResult::State::Unsolvable);
    p = play::positionOf(*g.form);
    for (play::ParBlock& b : p.blocks) b.colour = p.next;
    EXPECT_EQ(play::quickPar(p).state, ParResult::State::Unsolvable);
  }
  // A board with no area can never be in the band.
  {
    Game g(7);
    play::ParPosition p = play::positionOf(*g.form);
    p.boardArea = 0;
    EXPECT_EQ(play::solvePar(p).state, ParResult::State::Unsolvable);
  }
}

// Cut short, the search says an honest range: never more than the par for its low end, and a
// known solution, when it has one, that really solves it.
TEST(ParCuts, AnUnfinishedSearchGivesAnHonestRange) {
  const std::uint64_t seed = 15;  // par 6, proven only after a long search
  Game g(seed);
  const play::ParPosition p = play::positionOf(*g.form);
  std::vector<ParResult> told;
  play::ParLimits limits;
  limits.nodes = 2000;
  limits.progress = [&told](const ParResult& r) { told.push_back(r); };
  const ParResult r = play::solvePar(p, limits);
  ASSERT_EQ(r.state, ParResult::State::Open);
  EXPECT_LE(r.low, 6);
  EXPECT_GE(r.low, play::quickPar(p).low);
  if (r.high > 0) {
    EXPECT_GE(r.high, 6);
    ASSERT_EQ(static_cast<int>(r.clicks.size()), r.high);
    EXPECT_EQ(replay(g, r.clicks), r.high);
  }
  for (const ParResult& t : told) EXPECT_LE(t.low, 6);

  // Stopped from outside before it starts, it ends at once with the bound it had.
  std::atomic<bool> stop{true};
  play::ParLimits stopped;
  stopped.stop = &stop;
  const ParResult s = play::solvePar(p, stopped);
  EXPECT_EQ(s.state, ParResult::State::Open);
  EXPECT_LE(s.low, 6);

  // And left alone it proves the par.
  const ParResult full = play::solvePar(p);
  EXPECT_EQ(full.state, ParResult::State::Proven);
  EXPECT_EQ(full.low, 6);
}

// The page's worker gets the position as whole numbers: the same par comes back,
// and a garbled list is refused, never searched.
TEST(ParCuts, APositionSurvivesItsEncodingAndGarbageIsRefused) {
  Game g(26);
  cutAtRandom(g, 2, 5);
  const play::ParPosition p = play::positionOf(*g.form);
  const std::vector<std::int32_t> words = play::encodePosition(p);
  const auto back = play::decodePosition(words.data(), words.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(play::encodePosition(*back), words);
  const ParResult direct = play::solvePar(p);
  const ParResult decoded = play::solvePar(*back);
  EXPECT_EQ(decoded.state, direct.state);
  EXPECT_EQ(decoded.low, direct.low);
  EXPECT_EQ(decoded.clicks, direct.clicks);

  EXPECT_FALSE(play::decodePosition(nullptr, 0));
  EXPECT_FALSE(play::decodePosition(words.data(), 5));
  EXPECT_FALSE(play::decodePosition(words.data(), words.size() - 1));
  const auto garbled = [&words](std::size_t at, std::int32_t value) {
    std::vector<std::int32_t> w = words;
    w[at] = value;
    return play::decodePosition(w.data(), w.size()).has_value();
  };
  EXPECT_FALSE(garbled(0, 6));  // no such colour's turn
  EXPECT_FALSE(garbled(0, -1));
  EXPECT_FALSE(garbled(1, -3));
  EXPECT_FALSE(garbled(1, 1 << 30));       // more cuts left than any game has
  EXPECT_FALSE(garbled(9, -1));            // a bound below nothing
  EXPECT_FALSE(garbled(9, words[1] + 1));  // more cuts needed than are left
  EXPECT_FALSE(garbled(10, 1 << 30));      // the block count
  EXPECT_FALSE(garbled(10, -1));
  EXPECT_FALSE(garbled(11 + 4, 7));    // a block's colour
  EXPECT_FALSE(garbled(11, 1 << 30));  // a block far off any board
  EXPECT_TRUE(garbled(9, words[1]));   // every cut left needed: odd, but honest
}

// The bound carried across a cut survives the encoding and still steers the search.
TEST(ParCuts, TheBoundKnownFromElsewhereSurvivesItsEncoding) {
  Game g(26);
  cutAtRandom(g, 1, 5);
  play::ParPosition p = play::positionOf(*g.form);
  const ParResult alone = play::solvePar(p);
  ASSERT_EQ(alone.state, ParResult::State::Proven);
  p.atLeast = alone.low - 1;
  const std::vector<std::int32_t> words = play::encodePosition(p);
  const auto back = play::decodePosition(words.data(), words.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->atLeast, alone.low - 1);
  EXPECT_EQ(play::encodePosition(*back), words);
  const ParResult decoded = play::solvePar(*back);
  EXPECT_EQ(decoded.state, ParResult::State::Proven);
  EXPECT_EQ(decoded.low, alone.low);
  EXPECT_EQ(decoded.clicks.size(), static_cast<std::size_t>(alone.low));
}

// The words for the par, on both front ends: never a number that is not proven.
TEST(ParCuts, TheParIsPutInWordsHonestly) {
  const auto words = [](ParResult::State state, int low, int high) {
    ParResult r;
    r.state = state;
    r.low = low;
    r.high = high;
    return play::parText(r);
  };
  EXPECT_EQ(words(ParResult::State::Proven, 5, 5), "5");
  EXPECT_EQ(words(ParResult::State::Open, 6, 7), "6～7");
  EXPECT_EQ(words(ParResult::State::Open, 6, 0), "6以上");
  EXPECT_EQ(words(ParResult::State::Open, 6, 6), "6以上");
  EXPECT_EQ(words(ParResult::State::Open, 0, 0), "");
  EXPECT_EQ(words(ParResult::State::Solved, 0, 0), "");
  EXPECT_EQ(words(ParResult::State::Unsolvable, 0, 0), "もう解けません");
}

// A cut lowers the par by one at most: the old par less one, given as known,
// leaves every par as it was.
TEST(ParCuts, TheParBeforeACutLessOneIsALowerBound) {
  for (const std::uint64_t seed : {6U, 26U, 77U, 20270101U}) {
    Game g(seed);
    ParResult before = play::solvePar(play::positionOf(*g.form));
    for (int cut = 0; cut < 4 && before.proven() && !g.solved(); ++cut) {
      cutAtRandom(g, 1, seed + static_cast<std::uint64_t>(cut));
      if (g.solved()) break;
      play::ParPosition p = play::positionOf(*g.form);
      play::ParLimits limits;
      limits.nodes = 3'000'000;
      const ParResult alone = play::solvePar(p, limits);
      p.atLeast = before.low - 1;
      const ParResult told = play::solvePar(p, limits);
      if (!alone.proven()) break;
      EXPECT_GE(alone.low, before.low - 1) << seed << " cut " << cut;
      ASSERT_EQ(told.state, alone.state) << seed << " cut " << cut;
      EXPECT_EQ(told.low, alone.low) << seed << " cut " << cut;
      EXPECT_EQ(told.clicks.size(), static_cast<std::size_t>(told.low));
      before = alone;
    }
  }
}

}  // namespace
