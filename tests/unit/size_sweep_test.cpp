// Client sizes from nothing to 4096 x 4096: each one laid out and played a
// few cuts, with every write landing on the surface and the game's books
// kept. The coarse grid covers the range; the fine rows sit around the
// board's smallest size and the sizes where parts of the layout meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "fakes.h"
#include "game/form1.h"

namespace {

using testing_support::FakeHost;
using testing_support::ScriptedRandom;

// The board's left edge and top edge sit 7 in; its right edge 113 from the
// client's right, its bottom 7 from the bottom: a client of 121 x 15 is the
// first with a board of one unit.
std::vector<int> widths() {
  std::vector<int> w;
  for (int x = 0; x <= 4096; x += 256) w.push_back(x);
  for (int x : {1,   2,   7,   112, 113, 114, 119, 120, 121, 122, 123, 124, 127, 128, 129,
                135, 136, 150, 151, 152, 231, 232, 276, 277, 278, 450, 451, 452, 4095}) {
    w.push_back(x);
  }
  std::sort(w.begin(), w.end());
  w.erase(std::unique(w.begin(), w.end()), w.end());
  return w;
}

std::vector<int> heights() {
  std::vector<int> h;
  for (int y = 0; y <= 4096; y += 256) h.push_back(y);
  for (int y : {1,  2,  6,   7,   8,   13,  14,  15,  16,  17,  18,  21,  22,  23,  29,
                30, 31, 133, 134, 158, 159, 170, 171, 172, 239, 240, 352, 353, 354, 4095}) {
    h.push_back(y);
  }
  std::sort(h.begin(), h.end());
  h.erase(std::unique(h.begin(), h.end()), h.end());
  return h;
}

// Edges of the random range first, then ordinary numbers.
constexpr std::array<double, 6> kNumbers = {0.0, 0x1.fffffffffffffp-1, 0.5, 0.25, 0.999, 1.0 / 3};

class SizeSweep {
 public:
  SizeSweep() { form_.Form_Load(); }

  // Lays out a game at this size and plays it; returns what went wrong.
  std::string visit(int w, int h, int round) {
    std::ostringstream fail;
    for (int i = 0; i < 4; ++i) random_.push({kNumbers[static_cast<std::size_t>((round + i) % 6)]});
    const int drawn = random_.drawn;
    form_.surface.takeDirtyRects();
    form_.Form_Resize(w, h);
    checkSurface(fail, w, h);
    if (random_.drawn != drawn + 4) fail << "no new game; ";
    if (form_.blockCount != 6) fail << "blockCount " << form_.blockCount << " after the layout; ";
    if (form_.boardRight != static_cast<float>(w - 113) || form_.boardBottom != static_cast<float>(h - 7)) {
      fail << "board edges " << form_.boardRight << "," << form_.boardBottom << "; ";
    }
    const double total = std::accumulate(form_.ColourArea.begin(), form_.ColourArea.end(), 0.0);
    const bool tiled = tiles();
    const bool roomy = w - 120 >= 156 && h - 14 >= 156;
    if (roomy && !tiled) fail << "the layout does not tile the board; ";

    // A few cuts where a cut is possible, and presses on every edge of the
    // client and beyond it.
    const double pressAt[][2] = {{0, 0},       {w - 1.0, h - 1.0}, {w + 0.0, h + 0.0},
                                 {-1, -1},     {w / 2.0, h / 2.0}, {w * 3.0, h * 3.0},
                                 {8, h - 8.0}, {w - 112.0, 8}};
    for (const auto& p : pressAt) {
      press(fail, w, h, p[0], p[1], total, tiled);
    }
    for (int cut = 0; cut < 3; ++cut) {
      int x = 0;
      int y = 0;
      if (!findCut(x, y)) break;
      const int before = form_.blockCount;
      press(fail, w, h, x, y, total, tiled);
      if (form_.blockCount != before + 1) fail << "the press at " << x << "," << y << " did not cut; ";
      ++cuts;
    }
    form_.surface.takeDirtyRects();
    form_.Label2_Click();
    checkSurface(fail, w, h);
    form_.z_numeric_Click();
    form_.z_numeric_Click();
    checkSurface(fail, w, h);
    // Minimized and restored at this size: the game stays as it is.
    const std::vector<game::Block> kept = blocks();
    host_.state = forms::WindowState::Minimized;
    form_.Form_Resize(w, h);
    host_.state = forms::WindowState::Normal;
    form_.Form_Resize(w, h);
    checkSurface(fail, w, h);
    if (blocks() != kept) fail << "minimize and restore changed the game; ";
    const std::string failure = fail.str();
    return failure.empty() ? failure : std::to_string(w) + "x" + std::to_string(h) + ": " + failure;
  }

  int cuts = 0;

 private:
  void press(std::ostringstream& fail, int w, int h, double x, double y, double total, bool tiled) {
    form_.surface.takeDirtyRects();
    form_.Form_MouseDown(game::kLeftButton, 0, x, y);
    checkSurface(fail, w, h);
    const double now = std::accumulate(form_.ColourArea.begin(), form_.ColourArea.end(), 0.0);
    if (now != total) fail << "a press at " << x << "," << y << " changed the totals' sum; ";
    if (tiled && !tiles()) fail << "a press at " << x << "," << y << " broke the tiling; ";
    if (form_.nextColour < 9 || form_.nextColour > 14) fail << "nextColour " << form_.nextColour << "; ";
  }

  void checkSurface(std::ostringstream& fail, int w, int h) {
    const forms::Surface& s = form_.surface;
    if (s.width() != w || s.height() != h) fail << "surface " << s.width() << "x" << s.height() << "; ";
    if (s.pixels().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
      fail << "raster size; ";
    for (const forms::PixelRect& d : s.dirtyRects()) {
      if (!d.empty() && (d.left < 0 || d.top < 0 || d.right >= w || d.bottom >= h)) {
        fail << "drawn outside the surface at (" << d.left << "," << d.top << ")-(" << d.right << ","
             << d.bottom << "); ";
      }
    }
    if (host_.busy) fail << "busy pointer left on; ";
  }

  std::vector<game::Block> blocks() const {
    std::vector<game::Block> b;
    for (int slot = 1; slot <= std::min<int>(form_.blockCount, game::BlockSlots::kSlots); ++slot) {
      b.push_back(form_.BlockTable(slot));
    }
    return b;
  }

  // Inside the board, whole-numbered, disjoint, and as large as the board together.
  bool tiles() const {
    const std::vector<game::Block> b = blocks();
    const game::Form1& f = form_;
    double sum = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
      const game::Block& a = b[i];
      if (a.left < f.boardLeft || a.top < f.boardTop || a.right > f.boardRight || a.bottom > f.boardBottom ||
          a.left >= a.right || a.top >= a.bottom || a.left != std::floor(a.left) ||
          a.top != std::floor(a.top)) {
        return false;
      }
      sum += static_cast<double>(a.right - a.left) * static_cast<double>(a.bottom - a.top);
      for (std::size_t j = 0; j < i; ++j) {
        const game::Block& o = b[j];
        if (a.left < o.right && o.left < a.right && a.top < o.bottom && o.top < a.bottom) return false;
      }
    }
    return sum ==
           static_cast<double>(f.boardRight - f.boardLeft) * static_cast<double>(f.boardBottom - f.boardTop);
  }

  // The centre of the largest block the next colour may cut.
  bool findCut(int& x, int& y) const {
    float best = 0;
    for (const game::Block& b : blocks()) {
      const float bw = b.right - b.left;
      const float bh = b.bottom - b.top;
      if (bw < 10 || bh < 10 || b.colour == static_cast<float>(form_.nextColour - 9) || bw * bh <= best)
        continue;
      if (b.left < form_.boardLeft || b.top < form_.boardTop) continue;
      best = bw * bh;
      x = static_cast<int>(b.left + b.right) / 2;
      y = static_cast<int>(b.top + b.bottom) / 2;
    }
    return best > 0;
  }

  FakeHost host_;
  ScriptedRandom random_;
  game::Form1 form_{host_, random_};
};

// One game walks the whole grid row by row, so every size is also reached
// by a resize from its neighbour, growing and shrinking.
TEST(SizeSweep, EverySizeLaysOutAndPlaysWithinTheSurface) {
  SizeSweep sweep;
  const std::vector<int> ws = widths();
  const std::vector<int> hs = heights();
  int visited = 0;
  std::vector<std::string> failures;
  for (std::size_t row = 0; row < hs.size(); ++row) {
    for (std::size_t i = 0; i < ws.size(); ++i) {
      // Every other row right to left: the width shrinks as often as it grows.
      const int w = ws[row % 2 == 0 ? i : ws.size() - 1 - i];
      const std::string failure = sweep.visit(w, hs[row], visited++);
      if (!failure.empty() && failures.size() < 20) failures.push_back(failure);
    }
  }
  for (const std::string& f : failures) ADD_FAILURE() << f;
  std::cout << "[ sizes ] " << visited << " client sizes, " << sweep.cuts << " cuts\n";
  EXPECT_EQ(visited, static_cast<int>(ws.size() * hs.size()));
  // Most sizes have a board to cut.
  EXPECT_GT(sweep.cuts, visited);
}

}  // namespace
