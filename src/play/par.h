// The par: the fewest cuts that solve a position, proven by search, with the
// clicks of one shortest solution.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace game {
class Form1;
}

namespace play {

// A block as the search sees it: a rectangle in client-area pixels and its
// colour index (0..5).
struct ParBlock {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int colour = 0;
};

// Everything a cut can still change, copied from the game so the search can
// run away from it (on another thread, in another module).
struct ParPosition {
  std::vector<ParBlock> blocks;
  std::array<long long, 6> areas{};  // the game's colour totals
  double boardArea = 0;              // the band is measured against it
  int next = 0;                      // the colour index the next cut gives to
  int cutsLeft = 0;                  // before the block limit refuses a cut
  // Known from elsewhere: no solution has fewer cuts (after a cut, the par
  // before it less one).
  int atLeast = 0;
};

// The position of the game in play.
ParPosition positionOf(const game::Form1& form);
// The position of layout `number` as a new game in the standard window deals it.
ParPosition layoutPosition(std::uint64_t number);
// The cuts made in this game, as the status box counts them.
int cutsMade(const game::Form1& form);

// The position as whole numbers, to hand to another module (the page's worker),
// and back; a garbled or absurd list reads as none.
std::vector<std::int32_t> encodePosition(const ParPosition& position);
std::optional<ParPosition> decodePosition(const std::int32_t* words, std::size_t count);

// A press at this client-area point makes the cut.
struct ParClick {
  int x = 0;
  int y = 0;
  bool operator==(const ParClick&) const = default;
};

struct ParResult {
  enum class State {
    Solved,      // already solved: the par is 0
    Proven,      // `low` is the par and `clicks` a solution of that many cuts
    Open,        // not proven yet: the par is at least `low`, at most `high` when high > 0
    Unsolvable,  // no sequence of cuts can solve it any more
  };
  State state = State::Open;
  int low = 0;
  int high = 0;                  // 0: no solution known yet
  std::vector<ParClick> clicks;  // a solution of `high` cuts when one is known
  std::uint64_t nodes = 0;       // positions the search looked at

  bool proven() const { return state == State::Proven || state == State::Solved; }
};

struct ParLimits {
  // Past this many positions looked at the search gives up with an open range;
  // 0 searches until it proves the par.
  std::uint64_t nodes = 0;
  // Failed positions remembered, at most; the memo is freed when the search ends.
  std::size_t memoBytes = std::size_t{1} << 20;
  // Set from another thread to end the search early, with an open range.
  const std::atomic<bool>* stop = nullptr;
  // Told each time the range narrows, before the search ends.
  std::function<void(const ParResult&)> progress;
};

// How far the par shown during play is searched, on both front ends, before
// it settles for its range: some ten milliseconds, enough for all but about
// one new layout in two hundred, so no click pays for a long proof.
inline constexpr std::uint64_t kPlayNodes = 20'000;

// What is known with no search: solved, unsolvable (the block limit reached,
// nothing left that can be cut, or more cuts needed than the limit leaves),
// or the admissible lower bound as an open range.
ParResult quickPar(const ParPosition& position);

// The par by iterative deepening on the number of cuts.
ParResult solvePar(const ParPosition& position, const ParLimits& limits = {});

// The client-area point of a press that makes a cut of `depth` pixels across the
// block's long side (from its left or top edge), as the game decides the direction.
ParClick clickFor(const ParBlock& block, int depth);

}  // namespace play
