// Reads a fresh layout off a screenshot of the client area and prints the
// presses that solve it, one "x y" a line. The game is replayed here by the
// rules as this test states them, not by the game core, so that a fault in
// the core's cut cannot plan around itself. Exits non-zero when the picture
// is not a fresh six-block layout.
#include <QColor>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "auto_player.h"
#include "forms/colours.h"

namespace {

// The reference client area and its board, inside the black and light-yellow frame.
constexpr int kClientWidth = 451;
constexpr int kClientHeight = 353;
constexpr int kBoardLeft = 7;
constexpr int kBoardTop = 7;
constexpr int kBoardRight = kClientWidth - 113;
constexpr int kBoardBottom = kClientHeight - 7;

struct Box {
  int left, top, right, bottom, colour;
};

// The game by its rules: a press cuts the first block it lies strictly
// inside, unless within 4 units of an edge or the block has the next colour;
// a wide block is cut by a vertical line, any other across, and the part
// left of (above) the press takes the next colour, which then advances.
struct Game {
  std::vector<Box> blocks;
  std::array<double, 6> area{};
  int next = 0;
  double boardArea = static_cast<double>(kBoardRight - kBoardLeft - 1) * (kBoardBottom - kBoardTop - 1);

  int cuttable(int x, int y) const {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const Box& b = blocks[i];
      if (!(b.left < x && x < b.right && b.top < y && y < b.bottom)) continue;
      const bool nearEdge = x - b.left < 4 || b.right - x < 4 || y - b.top < 4 || b.bottom - y < 4;
      return nearEdge || b.colour == next ? -1 : static_cast<int>(i);
    }
    return -1;
  }

  void cut(int index, int x, int y) {
    Box& b = blocks[static_cast<std::size_t>(index)];
    Box added = b;
    added.colour = next;
    if (b.right - b.left > b.bottom - b.top) {
      added.right = x;
      b.left = x;
    } else {
      added.bottom = y;
      b.top = y;
    }
    const double moved = static_cast<double>(added.right - added.left) * (added.bottom - added.top);
    area[static_cast<std::size_t>(b.colour)] -= moved;
    area[static_cast<std::size_t>(added.colour)] += moved;
    blocks.push_back(added);
    next = (next + 1) % 6;
  }
};

// The cut that brings the totals nearest a sixth each, by the automatic
// player's measure; x < 0 when there is none.
std::pair<int, int> plan(const Game& g) {
  using namespace testing_support::player_detail;
  const double target = g.boardArea / 6;
  double bestCost = std::numeric_limits<double>::infinity();
  std::pair<int, int> best{-1, -1};
  for (const Box& b : g.blocks) {
    const int w = b.right - b.left;
    const int h = b.bottom - b.top;
    if (b.colour == g.next || w < 8 || h < 8) continue;
    const bool vertical = w > h;
    const int unit = vertical ? h : w;
    const int span = vertical ? w : h;
    const double devR = g.area[static_cast<std::size_t>(g.next)] - target;
    const double devD = g.area[static_cast<std::size_t>(b.colour)] - target;
    for (double amount : {(devD - devR) / 2, -devR, devD, 0.0}) {
      for (double d : {std::floor(amount / unit), std::ceil(amount / unit)}) {
        const int depth = std::clamp(static_cast<int>(d), 4, span - 4);
        std::array<double, 6> after = g.area;
        after[static_cast<std::size_t>(b.colour)] -= static_cast<double>(depth) * unit;
        after[static_cast<std::size_t>(g.next)] += static_cast<double>(depth) * unit;
        const double c = (solved(after, g.boardArea) ? -1 : cost(after, g.boardArea)) - 1e-6 * w * h;
        if (c >= bestCost) continue;
        bestCost = c;
        best = vertical ? std::pair{b.left + depth, (b.top + b.bottom) / 2}
                        : std::pair{(b.left + b.right) / 2, b.top + depth};
      }
    }
  }
  return best;
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool checkOnly = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !checkOnly) {
    std::fprintf(stderr, "usage: plan_game [--check] CLIENT.png\n");
    return 2;
  }
  const QImage shot(QString::fromLocal8Bit(argv[argc - 1]));
  if (shot.width() != kClientWidth || shot.height() != kClientHeight) {
    std::fprintf(stderr, "plan_game: expected a %dx%d client area\n", kClientWidth, kClientHeight);
    return 2;
  }

  // Each colour's face fill spans its block's inside less the highlight and
  // the shade: two units in from each edge. Only the board's inside counts:
  // the light-yellow frame around it is a face colour too.
  Game game;
  double total = 0;
  for (int k = 0; k < 6; ++k) {
    const QRgb face = QColor::fromRgb(forms::displayRgb(forms::kLightBlue + k)).rgb() | 0xFF000000U;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    for (int y = kBoardTop + 1; y < kBoardBottom; ++y) {
      for (int x = kBoardLeft + 1; x < kBoardRight; ++x) {
        if ((shot.pixel(x, y) | 0xFF000000U) != face) continue;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
      }
    }
    if (maxX < 0) {
      std::fprintf(stderr, "plan_game: no block of colour %d\n", k);
      return 1;
    }
    const Box b{minX - 2, minY - 2, maxX + 2, maxY + 2, k};
    game.blocks.push_back(b);
    // A block short of the board's right (bottom) edge counts a unit less wide (tall).
    const int w = b.right - b.left - (b.right != kBoardRight ? 1 : 0);
    const int h = b.bottom - b.top - (b.bottom != kBoardBottom ? 1 : 0);
    game.area[static_cast<std::size_t>(k)] = static_cast<double>(w) * h;
    total += static_cast<double>(b.right - b.left) * (b.bottom - b.top);
  }
  // The faces were found in colour order; the game keeps its blocks in slot
  // order, which decides nothing here since blocks never overlap.
  const double board = static_cast<double>(kBoardRight - kBoardLeft) * (kBoardBottom - kBoardTop);
  if (total != board) {
    std::fprintf(stderr, "plan_game: the six blocks do not tile the board (%g of %g)\n", total, board);
    return 1;
  }
  if (checkOnly) return 0;

  int presses = 0;
  while (!testing_support::player_detail::solved(game.area, game.boardArea) && presses < 193) {
    const auto [x, y] = plan(game);
    const int index = x < 0 ? -1 : game.cuttable(x, y);
    if (index < 0) break;
    game.cut(index, x, y);
    std::printf("%d %d\n", x, y);
    ++presses;
  }
  const bool solved = testing_support::player_detail::solved(game.area, game.boardArea);
  std::fprintf(stderr, "plan_game: %d presses, solved %s\n", presses, solved ? "yes" : "no");
  return solved ? 0 : 1;
}
