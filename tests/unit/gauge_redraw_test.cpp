// The gauge is drawn again only where a bar changed. After every press the
// raster must equal what drawing the gauge whole gives, and every pixel a
// press changed must lie in a rectangle the front end is told to copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <vector>

#include "test_support.h"

namespace {

using namespace testing_support;

// PORTENO_GAUGE_SEED repeats a run; otherwise every run plays new games.
std::uint64_t randomSeed() {
  if (const char* s = std::getenv("PORTENO_GAUGE_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

bool covered(const std::vector<forms::PixelRect>& rects, int x, int y) {
  for (const forms::PixelRect& r : rects) {
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return true;
  }
  return false;
}

// Random presses over the board, a new game now and then and the figures
// switched off and on, checked after each.
void playChecked(std::uint64_t seed) {
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  FakeHost host;
  ScriptedRandom random({}, seed);
  game::Form1 form(host, random);
  form.Form_Load();
  form.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
  std::mt19937_64 rng(seed);
  std::vector<std::uint8_t> before = form.surface.pixels();
  form.surface.takeDirtyRects();
  int cuts = 0;
  for (int press = 0; press < 800; ++press) {
    SCOPED_TRACE(::testing::Message() << "press " << press);
    if (press % 300 == 299) {
      form.z_start_Click();
    } else if (press % 97 == 96) {
      form.z_numeric_Click();
    } else {
      std::uniform_int_distribution<int> x(static_cast<int>(form.boardLeft),
                                           static_cast<int>(form.boardRight));
      std::uniform_int_distribution<int> y(static_cast<int>(form.boardTop),
                                           static_cast<int>(form.boardBottom));
      const int count = form.blockCount;
      form.Form_MouseDown(game::kLeftButton, 0, x(rng), y(rng));
      if (form.blockCount == count + 1) ++cuts;
    }
    const std::vector<forms::PixelRect> rects = form.surface.takeDirtyRects();
    const std::vector<std::uint8_t> after = form.surface.pixels();
    const int width = form.surface.width();
    for (std::size_t i = 0; i < after.size(); ++i) {
      const int column = static_cast<int>(i) % width;
      const int row = static_cast<int>(i) / width;
      if (after[i] != before[i] && !covered(rects, column, row)) {
        FAIL() << "pixel " << column << "," << row << " changed but was not reported";
      }
    }

    // A pixel drawn over the gauge makes the next call draw all of it.
    const int overLeft = static_cast<int>(form.boardRight) + 9;
    const int overTop = static_cast<int>(form.boardBottom) - 277;
    form.surface.fillBox(overLeft, overTop, overLeft, overTop, kBlack);
    form.ShowStatus();
    ASSERT_EQ(form.surface.pixels(), after) << "drawn bar by bar, the gauge differs from the whole";
    form.surface.takeDirtyRects();
    before = after;
  }
  EXPECT_GT(cuts, 100);
}

TEST(GaugeRedraw, EqualsTheWholeDrawingAndReportsEveryChange) {
  playChecked(20261220);
  const std::uint64_t seed = randomSeed();
  std::cout << "[ gauge    ] seed " << seed << " (PORTENO_GAUGE_SEED repeats it)\n";
  playChecked(seed);
}

}  // namespace
