// The cut: which presses cut, the direction, the table and area updates, the
// colour rotation with its swatch, the picture, and the block limit.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using namespace testing_support;

// The 0.0 start value makes accumulate add in double; an int 0 would cut every partial sum to a
// whole number.
double total(const std::array<double, 6>& a) { return std::accumulate(a.begin(), a.end(), 0.0); }

// Each test starts from the layout of four zero random numbers in a 451 by 353 window: six blocks
// on the board 7..338 by 7..346, with colour number 9 next. Tests that need other shapes replace
// the table afterwards.
class CutTest : public GameTest {
 protected:
  void SetUp() override { start(); }

  // A refused press leaves everything as it was, the stored press point aside.
  void expectRefused(int x, int y) {
    // Emptying the written areas first leaves the "before" snapshot with none, so any drawing by
    // the press shows up as a difference.
    form.surface.takeDirtyRects();
    Snapshot before = snap();
    press(x, y);
    // The press point is stored only up to x = boardLeft + boardRight, here 7 + 338 = 345. A press
    // at 345 therefore changes clickX and clickY, while one at 400 must leave even those alone.
    // There is no such bound on y or on negative values: (200, 1000) and (-5, 100) are both
    // stored.
    if (x <= form.boardLeft + form.boardRight) {
      before.clickX = x;
      before.clickY = y;
    }
    EXPECT_EQ(differences(before, snap()), "");
  }
};

// The block from (100, 50) to (200, 90) in colour 2, with filler blocks in
// slots 2 to 6 so that the cut takes slot 7.
std::vector<game::Block> wideBlockTable() {
  // No block here has colour 0, the next colour after start(), so a refusal on this table comes
  // from the distance to an edge and not from the colour.
  return {{100, 50, 200, 90, 2}, {7, 7, 100, 50, 1},     {200, 7, 338, 50, 3},
          {7, 50, 100, 346, 4},  {200, 50, 338, 346, 5}, {100, 90, 200, 346, 1}};
}

TEST_F(CutTest, WideBlockExample) {
  setTable(wideBlockTable());
  // Made-up areas, different for each colour, so that a transfer between the wrong two colours
  // cannot go unnoticed.
  form.ColourArea = {1000, 2000, 4000, 3000, 5000, 6000};

  expectRefused(103, 70);  // 3 units from the left edge

  press(104, 70);
  EXPECT_EQ(form.blockCount, 7);
  // The new slot takes the part left of the press in the next colour; the hit block keeps its slot
  // and colour and shrinks to the rest.
  EXPECT_EQ(form.BlockTable(7), (game::Block{100, 50, 104, 90, 0}));
  EXPECT_EQ(form.BlockTable(1), (game::Block{104, 50, 200, 90, 2}));
  // The cut-off part is 4 x 40 = 160 units. Colour 0 gains it, 1000 + 160 = 1160, and colour 2
  // loses it, 4000 - 160 = 3840.
  EXPECT_EQ(form.ColourArea, (std::array<double, 6>{1160, 2000, 3840, 3000, 5000, 6000}));
  EXPECT_EQ(form.nextColour, forms::kLightGreen);
  EXPECT_EQ(form.Label2.caption(), " 1_click");

  // Slot 1 is now 104..200 by 50..90. Its colour 2 differs from the new next colour, index 1, so
  // only the distance to the top edge can refuse this point.
  expectRefused(150, 53);  // 3 units from the top, though the cut would be vertical
}

struct MarginCase {
  int x, y;
  bool cuts;
};

// GoogleTest prints a parameter through this operator, so a failure names the point and the
// expected outcome.
std::ostream& operator<<(std::ostream& os, const MarginCase& c) {
  return os << "(" << c.x << "," << c.y << ")" << (c.cuts ? " cuts" : " refused");
}

// GameTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Margin : public CutTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(Margin, AllFourEdgesNeedFourUnits) {
  const MarginCase& c = GetParam();
  setTable(wideBlockTable());
  if (!c.cuts) {
    expectRefused(c.x, c.y);
    return;
  }
  // A cut only moves area from one colour to another. Whole-unit areas add up exactly in a double,
  // so the sums before and after can be compared for equality.
  const double sum = total(form.ColourArea);
  press(c.x, c.y);
  ASSERT_EQ(form.blockCount, 7);
  EXPECT_EQ(form.BlockTable(7), (game::Block{100, 50, static_cast<float>(c.x), 90, 0}));
  EXPECT_EQ(form.BlockTable(1), (game::Block{static_cast<float>(c.x), 50, 200, 90, 2}));
  EXPECT_EQ(total(form.ColourArea), sum);
}

// The block is 100..200 by 50..90, so the points that cut run from 104 to 196 across and from 54
// to 86 down, limits included. Both axes count whatever the cut direction, and the last two cases
// sit at the limit on both at once.
INSTANTIATE_TEST_SUITE_P(WideBlock, Margin,
                         ::testing::Values(MarginCase{103, 70, false}, MarginCase{104, 70, true},
                                           MarginCase{196, 70, true}, MarginCase{197, 70, false},
                                           MarginCase{150, 53, false}, MarginCase{150, 54, true},
                                           MarginCase{150, 86, true}, MarginCase{150, 87, false},
                                           MarginCase{100, 70, false}, MarginCase{200, 70, false},
                                           MarginCase{150, 50, false}, MarginCase{150, 90, false},
                                           MarginCase{104, 54, true}, MarginCase{196, 86, true}));

struct DirectionCase {
  const char* name;
  game::Block block;
  int x, y;
  game::Block added, rest;
};

std::ostream& operator<<(std::ostream& os, const DirectionCase& c) { return os << c.name; }

class Direction : public CutTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(Direction, WideBlocksCutVerticallyOthersHorizontally) {
  const DirectionCase& c = GetParam();
  // The block is alone in slot 1 with colour 1, so the cut part must land in slot 2 with colour 0,
  // and all the area moved comes out of colour 1's 5000.
  setTable({c.block});
  form.ColourArea = {0, 5000, 0, 0, 0, 0};
  press(c.x, c.y);
  ASSERT_EQ(form.blockCount, 2);
  EXPECT_EQ(form.BlockTable(2), c.added);
  EXPECT_EQ(form.BlockTable(1), c.rest);
  // For "Square" the upper part is 40 x 10 = 400, which leaves colour 1 with 4600.
  const double moved = (c.added.right - c.added.left) * (c.added.bottom - c.added.top);
  EXPECT_EQ(form.ColourArea[0], moved);
  EXPECT_EQ(form.ColourArea[1], 5000 - moved);
}

// Only a block wider than it is high is cut vertically, with the left part going to the new slot.
// A square counts as not wider and is cut across, with the upper part going there. In the 8 by 8
// block (14, 14) is the one point four units from all four edges.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Direction,
    ::testing::Values(
        DirectionCase{"Square", {10, 10, 50, 50, 1}, 30, 20, {10, 10, 50, 20, 0}, {10, 20, 50, 50, 1}},
        DirectionCase{"WiderByOne", {10, 10, 51, 50, 1}, 30, 20, {10, 10, 30, 50, 0}, {30, 10, 51, 50, 1}},
        DirectionCase{"TallerByOne", {10, 10, 50, 51, 1}, 30, 20, {10, 10, 50, 20, 0}, {10, 20, 50, 51, 1}},
        DirectionCase{"Tall", {10, 10, 40, 100, 1}, 20, 60, {10, 10, 40, 60, 0}, {10, 60, 40, 100, 1}},
        DirectionCase{
            "SmallestCuttable", {10, 10, 18, 18, 1}, 14, 14, {10, 10, 18, 14, 0}, {10, 14, 18, 18, 1}}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

// Across 7 units no point is 4 from both sides: between 10 and 17, 14 is 4 from the left but only
// 3 from the right. The scan covers the whole block and two units around it; colour 1 is not the
// next colour, so only the size can refuse.
TEST_F(CutTest, BlocksUnderEightUnitsCannotBeCut) {
  for (game::Block b : {game::Block{10, 10, 17, 100, 1}, game::Block{10, 10, 100, 17, 1}}) {
    setTable({b});
    for (int x = 8; x <= 102; ++x) {
      for (int y = 8; y <= 102; ++y) {
        press(x, y);
        ASSERT_EQ(form.blockCount, 1) << "cut at " << x << "," << y;
      }
    }
  }
}

TEST_F(CutTest, NextColourBlockIsRefusedUntilTheColourMoves) {
  setTable({{10, 10, 100, 100, 0}, {100, 10, 200, 100, 3}});
  expectRefused(50, 50);
  // A refusal for the colour is silent; the beep belongs to the block limit.
  EXPECT_EQ(host.beeps, 0);

  // Cutting the other block uses up colour 0 and makes colour 1 next, which frees slot 1 for the
  // press that was refused before.
  press(150, 50);
  ASSERT_EQ(form.blockCount, 3);
  EXPECT_EQ(form.BlockTable(3), (game::Block{100, 10, 150, 100, 0}));

  press(50, 50);
  ASSERT_EQ(form.blockCount, 4);
  EXPECT_EQ(form.BlockTable(4), (game::Block{10, 10, 100, 50, 1}));
  EXPECT_EQ(form.BlockTable(1), (game::Block{10, 50, 100, 100, 0}));
}

// Twelve cuts go twice round the colours; the swatch mark follows and moves
// only while all six swatches are hidden.
TEST_F(CutTest, ColourRotationAndSwatchMark) {
  std::vector<std::string> faults;
  for (std::size_t k = 0; k < 6; ++k) {
    forms::Shape& s = form.Shape1[k];
    // Each callback keeps its swatch's last position and width between calls, hence mutable, so a
    // change that leaves both alone, such as one of visibility, is not taken for a move. k is
    // captured by value because the loop variable is gone by the time the callback runs.
    s.changed = [&, k, left = s.left(), width = s.width()]() mutable {
      if (s.left() != left || s.width() != width) {
        for (const auto& other : form.Shape1) {
          if (other.visible()) faults.push_back("swatch " + std::to_string(k) + " moved while one was shown");
        }
      }
      left = s.left();
      width = s.width();
    };
  }
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(::testing::Message() << "cut " << i + 1);
    // The colour index is the display colour number minus 9, so cut i uses index i % 6 and the
    // numbers run 9 to 14 before starting again at 9.
    const int colour = i % 6;
    ASSERT_EQ(form.nextColour, forms::kLightBlue + colour);
    ASSERT_EQ(raisedSwatch(form), colour);
    cutAnywhere();
    EXPECT_EQ(form.BlockTable(form.blockCount).colour, colour);
    EXPECT_EQ(form.nextColour, colour == 5 ? 9 : 10 + colour);
    EXPECT_EQ(raisedSwatch(form), (colour + 1) % 6);
    for (const auto& s : form.Shape1) EXPECT_TRUE(s.visible());
  }
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST_F(CutTest, WrapFromFourteenLowersLastSwatchRaisesFirst) {
  // Five cuts bring the next colour from 9 to 14 and the count from 6 to 11, so the sixth cut
  // fills slot 12 with colour 5.
  for (int i = 0; i < 5; ++i) cutAnywhere();
  ASSERT_EQ(form.nextColour, forms::kLightYellow);
  EXPECT_EQ(form.Shape1[5].left(), 360);
  EXPECT_EQ(form.Shape1[5].width(), 25);
  cutAnywhere();
  EXPECT_EQ(form.BlockTable(12).colour, 5);
  EXPECT_EQ(form.nextColour, forms::kLightBlue);
  // Raised and lowered swatches both end at 385 (360 + 25 and 368 + 17), so only the left end
  // moves.
  EXPECT_EQ(form.Shape1[5].left(), 368);
  EXPECT_EQ(form.Shape1[5].width(), 17);
  EXPECT_EQ(form.Shape1[0].left(), 360);
  EXPECT_EQ(form.Shape1[0].width(), 25);
}

struct PointCase {
  const char* name;
  int x, y;
  bool cuts;
};

std::ostream& operator<<(std::ostream& os, const PointCase& c) { return os << c.name; }

class PressOnReferenceBoard : public CutTest, public ::testing::WithParamInterface<PointCase> {};

// With numbers 0, 0, 0, 0: x cuts at 82 and 18, y at 84 and 19.
TEST_P(PressOnReferenceBoard, CutsOnlyInsideABlock) {
  const PointCase& c = GetParam();
  if (c.cuts) {
    press(c.x, c.y);
    EXPECT_EQ(form.blockCount, 7);
  } else {
    expectRefused(c.x, c.y);
  }
}

// The zero layout has blocks at 7..18 and 18..82 in the lower left and 82..338 in the lower right,
// all from 84 to 346. So 85 is three units from the edge at 82 and 86 is four. (12, 200) is 5 and
// 6 units from the sides of its block, which leaves its colour as the only reason to refuse.
INSTANTIATE_TEST_SUITE_P(
    Points, PressOnReferenceBoard,
    ::testing::Values(
        PointCase{"LineBetweenLeftAndRightColumn", 82, 50, false},
        PointCase{"LineBetweenUpperAndLowerRow", 50, 84, false},
        PointCase{"LineBetweenLowerLeftBlocks", 18, 200, false},
        PointCase{"LineBetweenUpperRightBlocks", 200, 19, false},
        PointCase{"CornerWhereFourMeet", 82, 84, false}, PointCase{"BoardLeftEdge", 7, 50, false},
        PointCase{"BoardRightEdge", 338, 200, false}, PointCase{"BoardTopEdge", 100, 7, false},
        PointCase{"BoardBottomEdge", 100, 346, false}, PointCase{"YellowFrameLeft", 6, 100, false},
        PointCase{"BlackFrameLeft", 5, 100, false}, PointCase{"YellowFrameRight", 339, 200, false},
        PointCase{"BlackFrameBottom", 200, 348, false}, PointCase{"StripRightOfBoard", 341, 200, false},
        PointCase{"StripAtItsLimit", 345, 200, false}, PointCase{"ClientCorner", 0, 0, false},
        PointCase{"LeftOfClient", -5, 100, false}, PointCase{"AboveClient", 100, -5, false},
        PointCase{"BelowClient", 200, 1000, false}, PointCase{"ThreeFromALeftEdge", 85, 200, false},
        PointCase{"FourFromALeftEdge", 86, 200, true}, PointCase{"ThreeBelowATopEdge", 200, 87, false},
        PointCase{"FourBelowATopEdge", 200, 88, true}, PointCase{"BlockOfTheNextColour", 12, 200, false},
        PointCase{"NarrowBlockOfAnotherColour", 50, 200, true}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

// The picture after cuts is the picture before with the cut drawing table
// applied to the hit block, and the gauge redrawn.
TEST_F(CutTest, PictureAfterVerticalAndHorizontalCuts) {
  // This picture is carried from step to step and never taken from the surface, so a wrong pixel
  // left by an early cut still shows in later comparisons.
  Picture expected = expectedNewGame(451, 353, layoutFor(451, 353, {0, 0, 0, 0}));
  ASSERT_TRUE(SamePicture(form.surface, expected));
  std::array<double, 6> area = form.ColourArea;

  struct Step {
    int x, y;
    Rect hit;
    bool vertical;
    int from;  // colour index losing the area
    double moved;
  };
  // The moved area is the part left of or above the press. The first step takes (200 - 82) x (19 -
  // 7) = 118 x 12 from colour 2, the second 256 x (150 - 84) = 256 x 66 from colour 4. The third
  // cuts the block the second one made, so the order of the steps matters.
  const Step steps[] = {
      {200, 12, {82, 7, 338, 19}, true, 2, 118 * 12},      // upper-right strip, next colour 9
      {200, 150, {82, 84, 338, 346}, false, 4, 256 * 66},  // lower right, next colour 10
      {150, 120, {82, 84, 338, 150}, true, 1, 68 * 66},    // the block just made, next colour 11
      {40, 250, {18, 84, 82, 346}, false, 1, 64 * 166},    // lower middle, next colour 12
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "press at " << s.x << "," << s.y);
    // Read before the press, which moves nextColour on; the drawing and the area transfer both use
    // the colour the cut was made with.
    const int next = form.nextColour;
    press(s.x, s.y);
    ASSERT_EQ(form.nextColour, next == 14 ? 9 : next + 1);
    if (s.vertical) {
      paintVerticalCut(expected, s.hit, s.x, next);
    } else {
      paintHorizontalCut(expected, s.hit, s.y, next);
    }
    area[static_cast<std::size_t>(s.from)] -= s.moved;
    area[static_cast<std::size_t>(next - 9)] += s.moved;
    EXPECT_EQ(form.ColourArea, area);
    // 111540 is the board area that the shares are measured against.
    paintStatus(expected, 338, 346, sharesOf(area, 111540));
    EXPECT_TRUE(SamePicture(form.surface, expected));
  }
}

// --- The block limit -------------------------------------------------------------

class LimitTest : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    // Six blocks and 193 cuts make 199. A fatal failure inside cutAnywhere only returns from that
    // function, so the loop has to check for it and stop.
    for (int i = 0; i < 193; ++i) {
      cutAnywhere();
      if (HasFatalFailure()) return;
    }
    // Halving the largest block again and again evens the colours out; keep
    // the puzzle unsolved so that no success sequence rewrites the label.
    form.ColourArea = {111540, 0, 0, 0, 0, 0};
    // The areas were written directly rather than by a cut, so the status has to be brought up to
    // date by hand.
    form.ShowStatus();
  }

  // A point that would cut if the table had room.
  void pointsAt199(int& x, int& y) { ASSERT_TRUE(findCut(form, x, y)); }
};

TEST_F(LimitTest, OneHundredNinetyThreeCutsFillTheTable) {
  EXPECT_EQ(form.blockCount, 199);
  EXPECT_EQ(form.Label2.caption(), " 193_click");
  EXPECT_TRUE(TilesBoard(blocksInPlay(form), 7, 7, 338, 346));
}

// Refusals for the point or the colour come before the limit check, so with a full table they
// neither beep nor raise the count.
TEST_F(LimitTest, RefusedPressAt199StaysSilent) {
  expectRefused(7, 100);   // the board's edge
  expectRefused(400, 30);  // right of the board
  // A block of the next colour, pressed in its middle.
  for (const game::Block& b : blocksInPlay(form)) {
    // With at least 8 units each way the middle is four or more from every edge, rounding included
    // (10..19 gives 14), so the colour is what refuses the press.
    if (b.colour == static_cast<float>(form.nextColour - 9) && b.right - b.left >= 8 &&
        b.bottom - b.top >= 8) {
      expectRefused(static_cast<int>(b.left + b.right) / 2, static_cast<int>(b.top + b.bottom) / 2);
      break;
    }
  }
  EXPECT_EQ(host.beeps, 0);
  EXPECT_EQ(form.blockCount, 199);
}

TEST_F(LimitTest, TheNextCutBeepsAndChangesNothingElse) {
  int x = 0;
  int y = 0;
  ASSERT_NO_FATAL_FAILURE(pointsAt199(x, y));
  form.surface.takeDirtyRects();
  Snapshot before = snap();
  press(x, y);
  const Snapshot after = snap();

  EXPECT_EQ(after.beeps, 1);
  // The count goes to 200 as the mark of the limit state although no block was added.
  EXPECT_EQ(after.blockCount, 200);
  EXPECT_EQ(after.statusCaption, "Limit!! ");
  EXPECT_EQ(after.statusColour, kLightRed);
  EXPECT_TRUE(after.dirty.empty()) << "nothing is drawn";
  // The expected changes are written into the old snapshot, so the comparison that follows reports
  // anything else the press touched.
  before.beeps = 1;
  before.log.push_back("beep");
  before.blockCount = 200;
  before.statusCaption = after.statusCaption;
  before.statusColour = after.statusColour;
  before.clickX = after.clickX;
  before.clickY = after.clickY;
  EXPECT_EQ(differences(before, after), "");

  // Every press is now ignored, before the point is even stored.
  const Snapshot limited = snap();
  // The snapshot holds clickX and clickY, so equality also proves that no press point was stored,
  // whichever button was used.
  for (auto [px, py] : {std::pair{x, y}, {7, 100}, {200, 200}, {400, 30}, {-3, 500}}) {
    for (int button : {1, 2, 4}) press(px, py, button);
  }
  EXPECT_EQ(differences(limited, snap()), "");

  // Calling the cut itself in this state repeats the limit reaction.
  form.clickX = static_cast<std::int16_t>(x);
  form.clickY = static_cast<std::int16_t>(y);
  // The press handler no longer gets this far, so the point is set by hand. The count must stay at
  // 200 and not go on to 201.
  form.SplitAt();
  EXPECT_EQ(host.beeps, 2);
  EXPECT_EQ(form.blockCount, 200);
}

TEST_F(LimitTest, AfterTheLimitTheFiguresToggleCountsAndTheRegionCountScansTheTable) {
  int x = 0;
  int y = 0;
  ASSERT_NO_FATAL_FAILURE(pointsAt199(x, y));
  press(x, y);
  ASSERT_EQ(form.blockCount, 200);

  form.z_numeric_Click();
  // The figure is the block count minus 6, so the limit mark makes it 194 after 193 real cuts.
  EXPECT_EQ(form.Label2.caption(), " 194_click");
  EXPECT_EQ(form.Label2.textColour(), kLightBlue);

  std::vector<game::Block> all;
  // The slots are read up to 199 by number because the count of 200 is one more than the blocks in
  // the table.
  for (int slot = 1; slot <= 199; ++slot) all.push_back(form.BlockTable(slot));
  // The merges are drawn over the picture already there, so the copy must be taken before the
  // click.
  Picture expected = Picture::copyOf(form.surface);
  const int count = paintMerges(expected, all);
  form.Label2_Click();
  EXPECT_EQ(form.Label2.caption(), (count < 0 ? "" : " ") + std::to_string(count) + " Areas");
  EXPECT_TRUE(SamePicture(form.surface, expected));
}

TEST_F(LimitTest, NewGameEndsTheLimit) {
  int x = 0;
  int y = 0;
  ASSERT_NO_FATAL_FAILURE(pointsAt199(x, y));
  press(x, y);
  ASSERT_EQ(form.blockCount, 200);
  // A new game sets the count back to 6, which ends the limit state: the next cut takes slot 7 and
  // counts as the first.
  form.z_start_Click();
  EXPECT_EQ(form.blockCount, 6);
  cutAnywhere();
  EXPECT_EQ(form.Label2.caption(), " 1_click");
}

}  // namespace
