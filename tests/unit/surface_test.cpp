// The raster every board picture is drawn on: which pixels each call covers,
// clipping, the dirty rectangle and resizing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/surface.h"
#include "test_support.h"

namespace {

using testing_support::dirtyBounds;
using testing_support::takeDirtyBounds;

// A new surface holds this colour, and reads outside the raster, clear() and the area gained by
// resize() give it back too. The tests therefore need it to differ from the ink.
constexpr std::uint8_t kBg = forms::kLightGrey;
constexpr std::uint8_t kInk = forms::kLightRed;

// A single pixel is written with equal corners, as {5, 5, 5, 5}. Spans in a list may overlap,
// because expectCovered asks whether at least one of them holds the pixel.
struct Span {  // inclusive
  int left, top, right, bottom;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Every pixel is ink exactly where one of the spans says so, and the dirty
// rectangle is their bounding box.
void expectCovered(const forms::Surface& s, const std::vector<Span>& spans) {
  // Grows by each pixel that ought to be inked. With no spans it stays as default-constructed, so
  // a draw that misses the raster must leave the dirty bounds equal to an empty rectangle.
  forms::PixelRect box;
  int wrong = 0;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      bool inked = false;
      for (const Span& sp : spans) inked = inked || sp.contains(x, y);
      if (inked) box.unite(x, y);
      // The counter moves on mismatches alone, since && skips it for correct pixels. It stops the
      // messages after eight, so a wholly wrong picture does not flood the log; the test has
      // failed by then anyway.
      if ((s.pixel(x, y) == kInk) != inked && wrong++ < 8) {
        ADD_FAILURE() << "pixel (" << x << "," << y << ") is " << int{s.pixel(x, y)} << ", expected "
                      << (inked ? "ink" : "background");
      }
    }
  }
  EXPECT_EQ(dirtyBounds(s), box);
}

// One drawing call, or a short chain of them, with the pixels it must ink on a 20 x 10 surface.
// The callable takes the surface by reference, so the case lists can stay constant while each test
// draws on its own surface.
struct DrawCase {
  std::string name;
  std::function<void(forms::Surface&)> draw;
  std::vector<Span> covered;
};

// Lets gtest show the case by name in its messages instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const DrawCase& c) { return os << c.name; }

class SurfaceDrawing : public ::testing::TestWithParam<DrawCase> {};

// Runs for both lists below. Exactness works both ways: a missing pixel and a stray one both fail,
// and so does a dirty rectangle larger than the ink.
TEST_P(SurfaceDrawing, CoversExactlyTheseSpans) {
  forms::Surface s(20, 10, kBg);
  // A new surface is dirty all over; without this call the bounds compared in expectCovered would
  // be the whole raster.
  s.takeDirtyRects();
  GetParam().draw(s);
  expectCovered(s, GetParam().covered);
}

// Boxes include both corners in whatever order they are given, while lines leave out their end
// point. So line(2, 3, 9, 3) inks x 2 to 8 and the reverse, line(9, 3, 2, 3), inks x 3 to 9: seven
// pixels each, but not the same seven.
const std::vector<DrawCase> kConvention = {
    {"FillBoxCoversBothCorners", [](auto& s) { s.fillBox(3, 2, 8, 6, kInk); }, {{3, 2, 8, 6}}},
    {"FillBoxCornersReversed", [](auto& s) { s.fillBox(8, 6, 3, 2, kInk); }, {{3, 2, 8, 6}}},
    {"FillBoxCornersCrossed", [](auto& s) { s.fillBox(3, 6, 8, 2, kInk); }, {{3, 2, 8, 6}}},
    {"FillBoxSinglePixel", [](auto& s) { s.fillBox(5, 5, 5, 5, kInk); }, {{5, 5, 5, 5}}},
    {"BoxOutlineThroughCorners",
     [](auto& s) { s.box(3, 2, 8, 6, kInk); },
     {{3, 2, 8, 2}, {3, 6, 8, 6}, {3, 2, 3, 6}, {8, 2, 8, 6}}},
    {"BoxOutlineCornersReversed",
     [](auto& s) { s.box(8, 6, 3, 2, kInk); },
     {{3, 2, 8, 2}, {3, 6, 8, 6}, {3, 2, 3, 6}, {8, 2, 8, 6}}},
    {"BoxOutlineOneRow", [](auto& s) { s.box(2, 4, 9, 4, kInk); }, {{2, 4, 9, 4}}},
    {"LineRightStopsShortOfEnd", [](auto& s) { s.line(2, 3, 9, 3, kInk); }, {{2, 3, 8, 3}}},
    {"LineLeftStopsShortOfEnd", [](auto& s) { s.line(9, 3, 2, 3, kInk); }, {{3, 3, 9, 3}}},
    {"LineDownStopsShortOfEnd", [](auto& s) { s.line(4, 1, 4, 8, kInk); }, {{4, 1, 4, 7}}},
    {"LineUpStopsShortOfEnd", [](auto& s) { s.line(4, 8, 4, 1, kInk); }, {{4, 2, 4, 8}}},
    {"LineOfOneStepIsItsStart", [](auto& s) { s.line(6, 6, 7, 6, kInk); }, {{6, 6, 6, 6}}},
    {"LineToFromLineEnd",
     [](auto& s) {
       // This line leaves pixel (6, 2) bare but makes it the current point. The lineTo then starts
       // there and inks rows 2 to 6, so the two join without a gap and without drawing a pixel
       // twice.
       s.line(2, 2, 6, 2, kInk);
       s.lineTo(6, 7, kInk);
     },
     {{2, 2, 5, 2}, {6, 2, 6, 6}}},
    {"LineToFromBoxSecondCorner",
     [](auto& s) {
       // The current point becomes the second corner as passed, (3, 2), not the lower right one.
       // The lineTo runs down over the left edge and shows as two extra pixels below the box, in
       // rows 7 and 8.
       s.box(8, 6, 3, 2, kInk);
       s.lineTo(3, 9, kInk);
     },
     {{3, 2, 8, 2}, {3, 6, 8, 6}, {3, 2, 3, 8}, {8, 2, 8, 6}}},
    {"LineToFromFilledBoxSecondCorner",
     [](auto& s) {
       // Same rule for a filled box: the point is (2, 2), so the lineTo covers rows 2 to 8 of
       // column 2.
       s.fillBox(1, 1, 2, 2, kInk);
       s.lineTo(2, 9, kInk);
     },
     {{1, 1, 2, 2}, {2, 2, 2, 8}}},
    {"DiagonalCoversStartNotEnd",
     [](auto& s) { s.line(0, 0, 5, 5, kInk); },
     {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}}},
};
// The generator uses the case name as the test name, so names must be unique and made of letters,
// digits or underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Convention, SurfaceDrawing, ::testing::ValuesIn(kConvention),
                         [](const auto& tpi) { return tpi.param.name; });

// The raster spans x 0 to 19 and y 0 to 9. An outline edge that falls outside vanishes instead of
// sliding to the border: box(-3, -3, 10, 5) leaves just its right column and bottom row. The
// INT_MIN and INT_MAX cases need clipping that does not overflow, since the distance between them
// does not fit an int. A line's missing end point counts before clipping, so (-4, 9) to (0, 9)
// draws nothing.
const std::vector<DrawCase> kClipping = {
    {"FillPastTopLeft", [](auto& s) { s.fillBox(-5, -5, 3, 2, kInk); }, {{0, 0, 3, 2}}},
    {"FillPastBottomRight", [](auto& s) { s.fillBox(15, 7, 100, 100, kInk); }, {{15, 7, 19, 9}}},
    {"FillHugeCoversAll",
     [](auto& s) { s.fillBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kInk); },
     {{0, 0, 19, 9}}},
    {"FillHugeReversed",
     [](auto& s) { s.fillBox(INT_MAX, INT_MAX, INT_MIN, INT_MIN, kInk); },
     {{0, 0, 19, 9}}},
    {"FillLeftOfSurface", [](auto& s) { s.fillBox(-10, 0, -1, 9, kInk); }, {}},
    {"FillRightOfSurface", [](auto& s) { s.fillBox(20, 0, INT_MAX, 9, kInk); }, {}},
    {"FillAboveSurface", [](auto& s) { s.fillBox(0, INT_MIN, 19, -1, kInk); }, {}},
    {"FillBelowSurface", [](auto& s) { s.fillBox(0, 10, 19, 12, kInk); }, {}},
    {"OutlineAroundSurfaceDrawsNothing", [](auto& s) { s.box(-1, -1, 20, 10, kInk); }, {}},
    {"OutlineHugeDrawsNothing", [](auto& s) { s.box(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kInk); }, {}},
    {"OutlineCutByTopAndLeft", [](auto& s) { s.box(-3, -3, 10, 5, kInk); }, {{10, 0, 10, 5}, {0, 5, 10, 5}}},
    {"OutlineCutByBottomAndRight",
     [](auto& s) { s.box(15, 6, 40, 30, kInk); },
     {{15, 6, 19, 6}, {15, 6, 15, 9}}},
    {"LineFromFarLeft", [](auto& s) { s.line(INT_MIN, 3, 5, 3, kInk); }, {{0, 3, 4, 3}}},
    {"LineToFarRight", [](auto& s) { s.line(19, 2, INT_MAX, 2, kInk); }, {{19, 2, 19, 2}}},
    {"LineAcrossWholeRow", [](auto& s) { s.line(INT_MAX, 4, INT_MIN, 4, kInk); }, {{0, 4, 19, 4}}},
    {"LineFromFarAbove", [](auto& s) { s.line(7, INT_MIN, 7, 3, kInk); }, {{7, 0, 7, 2}}},
    {"LineToFarBelow", [](auto& s) { s.line(7, 8, 7, INT_MAX, kInk); }, {{7, 8, 7, 9}}},
    {"LineEndingOnTheEdgeLeavesIt", [](auto& s) { s.line(-4, 9, 0, 9, kInk); }, {}},
    {"LineOutsideRow", [](auto& s) { s.line(0, -1, 19, -1, kInk); }, {}},
    {"LineOutsideColumn", [](auto& s) { s.line(20, 0, 20, 9, kInk); }, {}},
    {"DiagonalClipped",
     [](auto& s) { s.line(-2, -2, 3, 3, kInk); },
     {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}}},
};
INSTANTIATE_TEST_SUITE_P(Clipping, SurfaceDrawing, ::testing::ValuesIn(kClipping),
                         [](const auto& tpi) { return tpi.param.name; });

TEST(Surface, DiagonalLinesKeepTheirLengthAndStopShortOfTheEnd) {
  struct Diag {
    int x1, y1, x2, y2;
  };
  // Two shallow lines, one the reverse of the other, and two steep ones, so that stepping along x
  // and along y are both run, with rising and falling coordinates.
  for (const Diag& d : {Diag{1, 1, 15, 6}, Diag{15, 6, 1, 1}, Diag{2, 8, 9, 0}, Diag{10, 0, 12, 9}}) {
    SCOPED_TRACE(::testing::Message() << "(" << d.x1 << "," << d.y1 << ")-(" << d.x2 << "," << d.y2 << ")");
    forms::Surface s(20, 10, kBg);
    s.line(d.x1, d.y1, d.x2, d.y2, kInk);
    EXPECT_EQ(s.pixel(d.x1, d.y1), kInk);
    EXPECT_EQ(s.pixel(d.x2, d.y2), kBg);
    int inked = 0;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 20; ++x) inked += s.pixel(x, y) == kInk ? 1 : 0;
    }
    // One pixel for each step of the longer axis, end point excluded: (1, 1) to (15, 6) gives
    // max(14, 5) = 14, and (2, 8) to (9, 0) gives max(7, 8) = 8.
    EXPECT_EQ(inked, std::max(std::abs(d.x2 - d.x1), std::abs(d.y2 - d.y1)));
    EXPECT_EQ(s.currentX(), d.x2);
    EXPECT_EQ(s.currentY(), d.y2);
  }
}

TEST(Surface, CurrentPointIsWhereTheLastCallEnded) {
  forms::Surface s(20, 10, kBg);
  // The corners are given in reverse so that the point, (3, 2), tells the second corner from the
  // lower right one.
  s.box(8, 6, 3, 2, kInk);
  EXPECT_EQ(std::pair(s.currentX(), s.currentY()), std::pair(3, 2));
  s.fillBox(1, 9, 15, 4, kInk);
  EXPECT_EQ(std::pair(s.currentX(), s.currentY()), std::pair(15, 4));
  s.line(40, 40, -7, 5, kInk);  // off the surface, yet it moves the point
  EXPECT_EQ(std::pair(s.currentX(), s.currentY()), std::pair(-7, 5));
  s.lineTo(2, 5, kInk);
  EXPECT_EQ(std::pair(s.currentX(), s.currentY()), std::pair(2, 5));
  // Neither box reaches column 0, so this ink can come from the lineTo alone, which proves that it
  // started at the off-surface point (-7, 5).
  EXPECT_EQ(s.pixel(0, 5), kInk);
  EXPECT_EQ(s.pixel(1, 5), kInk);
}

TEST(Surface, HugeDiagonalWritesNothingOutside) {
  forms::Surface s(20, 10, kBg);
  s.takeDirtyRects();
  // Lines this long lie far off any window and are not stepped at all.
  s.line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kInk);
  // Starts on the surface, yet its length keeps it from being drawn, so not even pixel (5, 5)
  // changes.
  s.line(5, 5, INT_MAX, INT_MIN, kInk);
  EXPECT_TRUE(s.takeDirtyRects().empty());
  EXPECT_EQ(s.pixels(), std::vector<std::uint8_t>(200, kBg));
  // A long one that crosses the surface draws exactly its part on it.
  s.line(-5000, -5000, 5000, 5000, kInk);
  // The line meets the raster where x equals y. The height of 10 ends that at (9, 9), well before
  // the right border.
  EXPECT_EQ(takeDirtyBounds(s), (forms::PixelRect{0, 0, 9, 9}));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) EXPECT_EQ(s.pixel(x, y), x == y ? kInk : kBg) << x << "," << y;
  }
}

TEST(Surface, PixelOutsideReadsAsBackground) {
  forms::Surface s(4, 3, kBg);
  // Inks the whole raster first, so that a background reading below cannot come from a stored
  // pixel.
  s.fillBox(0, 0, 3, 2, kInk);
  // One step past each of the four sides, then the extremes, where computing an index before
  // checking the range would overflow.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT_MIN, INT_MAX}}) {
    EXPECT_EQ(s.pixel(x, y), kBg) << x << "," << y;
  }
  EXPECT_EQ(s.pixel(3, 2), kInk);
}

TEST(Surface, DirtyRectangleCollectsWritesUntilTaken) {
  forms::Surface s(30, 20, kBg);
  EXPECT_EQ(takeDirtyBounds(s), (forms::PixelRect{0, 0, 29, 19})) << "a new surface is all dirty";
  // dirtyBounds looks without resetting, while takeDirtyBounds empties the record. The steps below
  // rely on that difference to let the writes add up.
  EXPECT_TRUE(dirtyBounds(s).empty());

  s.line(4, 5, 9, 5, kInk);
  EXPECT_EQ(dirtyBounds(s), (forms::PixelRect{4, 5, 8, 5}));
  s.box(20, 2, 25, 3, kInk);
  EXPECT_EQ(dirtyBounds(s), (forms::PixelRect{4, 2, 25, 5}));
  s.fillBox(-50, 18, 1, 90, kInk);
  // The fill is clipped to columns 0 to 1 and rows 18 to 19 before it is recorded. Joined with {4,
  // 2, 25, 5} that gives {0, 2, 25, 19}.
  EXPECT_EQ(takeDirtyBounds(s), (forms::PixelRect{0, 2, 25, 19}));

  // Writes that miss the raster leave it clean; so does a line of no length.
  s.fillBox(30, 0, 40, 5, kInk);
  s.line(-9, -9, -1, -9, kInk);
  s.line(3, 3, 3, 3, kInk);
  EXPECT_TRUE(dirtyBounds(s).empty());

  // Clearing counts as a write to the whole raster, even though the record was empty just before.
  s.clear();
  EXPECT_EQ(takeDirtyBounds(s), (forms::PixelRect{0, 0, 29, 19}));
  EXPECT_EQ(s.pixel(4, 5), kBg);
}

TEST(Surface, DirtyRectanglesStayApartUnlessTheyTouch) {
  forms::Surface s(100, 60, kBg);
  s.takeDirtyRects();
  EXPECT_TRUE(s.takeDirtyRects().empty());

  // Two far-apart writes stay two rectangles; one that reaches the first
  // (edge to edge counts) joins it, and a box spanning both folds them all.
  s.fillBox(2, 2, 10, 10, kInk);
  s.line(60, 40, 70, 40, kInk);
  // Covers x 11 to 19, one column beyond the first box, which ends at x 10. They share no pixel
  // but touch, hence the joined {2, 2, 19, 10} below.
  s.line(11, 5, 20, 5, kInk);
  std::vector<forms::PixelRect> rects = s.takeDirtyRects();
  ASSERT_EQ(rects.size(), 2U);
  // In no particular order.
  if (rects[0].left > rects[1].left) std::swap(rects[0], rects[1]);
  EXPECT_EQ(rects[0], (forms::PixelRect{2, 2, 19, 10}));
  EXPECT_EQ(rects[1], (forms::PixelRect{60, 40, 69, 40}));
  EXPECT_TRUE(dirtyBounds(s).empty()) << "taking the rectangles takes the bounding box too";

  s.fillBox(2, 2, 3, 3, kInk);
  s.fillBox(60, 40, 61, 41, kInk);
  // The outline's corners (3, 3) and (60, 40) each lie in one of the two fills, so everything
  // chains into one rectangle.
  s.box(3, 3, 60, 40, kInk);
  rects = s.takeDirtyRects();
  ASSERT_EQ(rects.size(), 1U);
  EXPECT_EQ(rects[0], (forms::PixelRect{2, 2, 61, 41}));

  // Many scattered writes end as their bounding box rather than a long list.
  for (int i = 0; i < 20; ++i) s.fillBox(i * 5, (i % 2) * 50, i * 5 + 1, (i % 2) * 50 + 1, kInk);
  rects = s.takeDirtyRects();
  ASSERT_FALSE(rects.empty());
  // The list stays short by joining rectangles that do not touch. The union below checks that this
  // loses no write: the last fill, i = 19, reaches x 96 and y 51.
  EXPECT_LE(rects.size(), 8U);
  forms::PixelRect all;
  for (const auto& r : rects) all.unite(r);
  EXPECT_EQ(all, (forms::PixelRect{0, 0, 96, 51}));
}

TEST(Surface, ResizeKeepsTheOverlap) {
  forms::Surface s(10, 8, kBg);
  for (int y = 0; y < 8; ++y) {
    // Neighbours differ by 1 across and by 3 down, so a resize that kept the old row length would
    // show. At width 6 the seventh stored pixel must be (0, 1), value 3, not the old (6, 0), value
    // 6.
    for (int x = 0; x < 10; ++x) s.fillBox(x, y, x, y, static_cast<std::uint8_t>((x + 3 * y) % 16));
  }
  auto original = [](int x, int y) { return static_cast<std::uint8_t>((x + 3 * y) % 16); };

  s.takeDirtyRects();
  s.resize(6, 12);
  ASSERT_EQ(s.width(), 6);
  ASSERT_EQ(s.height(), 12);
  // All of the new raster is dirty after a resize, the kept pixels included.
  EXPECT_EQ(dirtyBounds(s), (forms::PixelRect{0, 0, 5, 11}));
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(s.pixel(x, y), y < 8 ? original(x, y) : kBg) << x << "," << y;
  }

  // Columns 6 to 9 held a pattern at first but were cut off by the resize to width 6. They must
  // come back as background, not as their old content.
  s.resize(12, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 12; ++x) EXPECT_EQ(s.pixel(x, y), x < 6 ? original(x, y) : kBg) << x << "," << y;
  }

  // A negative width is taken as zero and leaves no pixels. Drawing on that must do nothing, and
  // growing again must start from background.
  s.resize(-3, 4);
  EXPECT_EQ(s.width(), 0);
  EXPECT_TRUE(s.pixels().empty());
  s.fillBox(0, 0, 5, 5, kInk);  // nothing to draw on
  s.resize(3, 3);
  EXPECT_EQ(s.pixels(), std::vector<std::uint8_t>(9, kBg));
}

TEST(Surface, ClipDropsWritesOutsideIt) {
  forms::Surface s(12, 8, kBg);
  s.takeDirtyRects();
  // Left, top, right, bottom, all inclusive: columns 2 to 6 of rows 3 to 5 stay writable.
  s.setClip({2, 3, 6, 5});
  s.fillBox(0, 0, 11, 7, kInk);
  s.line(0, 0, 11, 8, kInk);
  // The dirty record is cut to the clip as well; the full-size fill would otherwise mark all 12 x
  // 8 pixels.
  EXPECT_EQ(takeDirtyBounds(s), (forms::PixelRect{2, 3, 6, 5}));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 12; ++x) {
      EXPECT_EQ(s.pixel(x, y), x >= 2 && x <= 6 && y >= 3 && y <= 5 ? kInk : kBg) << x << "," << y;
    }
  }
  s.clearClip();
  s.fillBox(0, 0, 0, 0, kInk);
  EXPECT_EQ(s.pixel(0, 0), kInk);
}

TEST(Surface, WatchedAreaTellsWhetherAnythingWroteIntoIt) {
  forms::Surface s(40, 30, kBg);
  EXPECT_TRUE(s.watchedAreaWritten()) << "nothing is known of a new surface";
  const forms::PixelRect area{10, 10, 20, 20};
  s.watch(area);
  EXPECT_FALSE(s.watchedAreaWritten());
  // These four writes come as near as they can without entering: column 9, column 21, row 9, and a
  // diagonal whose last pixel is (8, 21).
  s.fillBox(0, 0, 9, 29, kInk);
  s.line(21, 10, 21, 21, kInk);
  s.box(0, 0, 39, 9, kInk);
  s.line(0, 29, 9, 20, kInk);  // a diagonal that passes by the corner
  EXPECT_FALSE(s.watchedAreaWritten()) << "writes next to the area";
  s.line(0, 29, 29, 0, kInk);
  EXPECT_TRUE(s.watchedAreaWritten()) << "a diagonal through it";
  // Watching again resets the answer; without it the diagonal's hit would still stand and the next
  // check would prove nothing.
  s.watch(area);
  // Shares the single pixel (20, 20) with the area, whose right and bottom edges are inclusive.
  s.fillBox(20, 20, 25, 25, kInk);
  EXPECT_TRUE(s.watchedAreaWritten()) << "a box on its corner";
  s.watch(area);
  s.setClip({0, 0, 5, 5});
  s.fillBox(0, 0, 39, 29, kInk);
  s.clearClip();
  EXPECT_FALSE(s.watchedAreaWritten()) << "a write clipped away";
  s.clear();
  EXPECT_TRUE(s.watchedAreaWritten());
  s.watch(area);
  // One more column, far from the area, is enough: a resize counts as a write everywhere.
  s.resize(41, 30);
  EXPECT_TRUE(s.watchedAreaWritten());
}

TEST(Surface, FullyClippedBoxLeavesNoDirtyRectangle) {
  forms::Surface s(20, 10, kBg);
  s.takeDirtyRects();
  s.box(-9, -9, -1, -1, kInk);
  s.box(20, 0, 30, 9, kInk);
  s.fillBox(0, 10, 19, 40, kInk);
  // Spans the full width but lies above the raster, so its columns survive clipping and its rows
  // do not. An empty range on one axis must be enough to record nothing.
  s.box(-5, -5, 24, -2, kInk);
  EXPECT_TRUE(s.takeDirtyRects().empty());
  EXPECT_EQ(s.pixels(), std::vector<std::uint8_t>(200, kBg));
}

TEST(Surface, OneWriteBridgingThreeRectanglesLeavesOne) {
  forms::Surface s(100, 40, kBg);
  s.takeDirtyRects();
  s.fillBox(2, 2, 8, 8, kInk);
  s.fillBox(40, 20, 45, 30, kInk);
  s.fillBox(80, 5, 90, 6, kInk);
  ASSERT_EQ(s.dirtyRects().size(), 3U);
  s.line(5, 15, 86, 15, kInk);  // misses all three
  ASSERT_EQ(s.dirtyRects().size(), 4U);
  // Overlaps each of the four rectangles, but some of those do not touch one another. The joining
  // has to go on until none is left apart: the left and top come from the first box, the right
  // from the third and the bottom, 30, from the second.
  s.fillBox(5, 6, 85, 22, kInk);
  const std::vector<forms::PixelRect> rects = s.takeDirtyRects();
  ASSERT_EQ(rects.size(), 1U);
  EXPECT_EQ(rects[0], (forms::PixelRect{2, 2, 90, 30}));
}

}  // namespace
