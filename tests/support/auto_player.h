// A small automatic player: it reads the game state, plans one cut at a
// time by the rules and returns the point to press, until all six colours
// lie in the goal band. Header-only so that a GUI test can reuse it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "game/form1.h"

namespace testing_support {

namespace player_detail {

inline int share(double area, double boardArea) {
  return static_cast<int>(std::floor(area * 1200 / boardArea + 0.5));
}

inline bool inBand(double area, double boardArea) {
  const int s = share(area, boardArea);
  return s >= 190 && s <= 210;
}

inline bool solved(const std::array<double, 6>& areas, double boardArea) {
  return std::all_of(areas.begin(), areas.end(), [&](double a) { return inBand(a, boardArea); });
}

// How far the six totals are from a sixth each, with a steep price on every
// colour outside a band a little narrower than the goal's, so that the
// player prefers states that stay solved-looking under the next forced cut.
inline double cost(const std::array<double, 6>& areas, double boardArea) {
  const double target = boardArea / 6;
  const double slack = 8 * boardArea / 1200;
  double c = 0;
  for (double a : areas) {
    const double d = a - target;
    c += d * d;
    const double out = std::fabs(d) - slack;
    if (out > 0) c += 4 * out * out;
  }
  return c;
}

}  // namespace player_detail

// The next press point in client pixels, or nothing when the puzzle is
// solved, the table is full or no block can be cut.
inline std::optional<std::pair<int, int>> nextCut(const game::Form1& form) {
  using namespace player_detail;
  const double boardArea = form.boardArea;
  if (boardArea <= 0 || form.blockCount < 1 || form.blockCount >= game::BlockSlots::kSlots)
    return std::nullopt;
  const std::array<double, 6> areas = form.ColourArea;
  if (solved(areas, boardArea)) return std::nullopt;

  const int receiver = form.nextColour - 9;
  const double target = boardArea / 6;
  double bestCost = std::numeric_limits<double>::infinity();
  std::optional<std::pair<int, int>> best;

  for (int slot = 1; slot <= form.blockCount; ++slot) {
    const game::Block& b = form.BlockTable(slot);
    const int donor = static_cast<int>(b.colour);
    const int w = static_cast<int>(b.right - b.left);
    const int h = static_cast<int>(b.bottom - b.top);
    // No room for a cut depth; whether a point may be cut the game answers.
    if (w < 8 || h < 8) continue;
    const bool vertical = w > h;
    const int unit = vertical ? h : w;  // area per unit of cut position
    const int span = vertical ? w : h;

    const double devR = areas[static_cast<std::size_t>(receiver)] - target;
    const double devD = areas[static_cast<std::size_t>(donor)] - target;
    const double wanted[] = {(devD - devR) / 2, -devR, devD, 0};
    for (double amount : wanted) {
      const double ideal = amount / unit;
      for (double d : {std::floor(ideal), std::ceil(ideal)}) {
        const int depth = std::clamp(static_cast<int>(d), 4, span - 4);
        const double moved = static_cast<double>(depth) * unit;
        std::array<double, 6> after = areas;
        after[static_cast<std::size_t>(donor)] -= moved;
        after[static_cast<std::size_t>(receiver)] += moved;
        double c = solved(after, boardArea) ? -1 : cost(after, boardArea);
        // Between equal moves, cut the bigger block: it keeps more choices.
        c -= 1e-6 * w * h;
        if (c >= bestCost) continue;
        const int x = vertical ? static_cast<int>(b.left) + depth : static_cast<int>(b.left + b.right) / 2;
        const int y = vertical ? static_cast<int>(b.top + b.bottom) / 2 : static_cast<int>(b.top) + depth;
        if (form.CuttableSlotAt(static_cast<float>(x), static_cast<float>(y)) != slot) continue;
        bestCost = c;
        best = std::pair{x, y};
      }
    }
  }
  return best;
}

}  // namespace testing_support
