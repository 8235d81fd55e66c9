// The region count on small hand-made boards: which pairs merge, the count
// with its sign, and the merge drawing pixel for pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

using namespace testing_support;

std::vector<game::Block> grid(int columns, int rows, int size, auto colourAt) {
  std::vector<game::Block> blocks;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      blocks.push_back(
          blockOf({20 + c * size, 20 + r * size, 20 + (c + 1) * size, 20 + (r + 1) * size}, colourAt(c, r)));
    }
  }
  return blocks;
}

// A stretch of s units shared along a vertical edge at x = 50 (side) or a
// horizontal edge at y = 50 (stacked).
std::vector<game::Block> sideStretch(int s) { return {{10, 10, 50, 50, 2}, {50, 50.0F - s, 90, 90, 2}}; }
std::vector<game::Block> stackedStretch(int s) { return {{10, 10, 50, 50, 2}, {50.0F - s, 50, 90, 90, 2}}; }

struct RegionCase {
  std::string name;
  std::vector<game::Block> blocks;
  std::string caption;
  bool draws;
};

std::ostream& operator<<(std::ostream& os, const RegionCase& c) { return os << c.name; }

class RegionCount : public GameTest, public ::testing::WithParamInterface<RegionCase> {
 protected:
  void SetUp() override { start(); }
};

TEST_P(RegionCount, CountAndMergePicture) {
  const RegionCase& c = GetParam();
  setTable(c.blocks);
  form.surface.takeDirtyRects();
  Picture expected = Picture::copyOf(form.surface);
  const int count = paintMerges(expected, c.blocks);
  ASSERT_EQ(c.caption, (count < 0 ? "" : " ") + std::to_string(count) + " Areas");
  const Snapshot before = snap();

  form.Label2_Click();
  EXPECT_EQ(form.Label2.caption(), c.caption);
  EXPECT_EQ(form.Label2.textColour(), kLightRed);
  EXPECT_TRUE(SamePicture(form.surface, expected));
  EXPECT_EQ(dirtyBounds(form.surface).empty(), !c.draws);
  EXPECT_FALSE(host.busy);

  // Only the picture, the label and the pointer change.
  EXPECT_EQ(
      differencesBesides(before, snap(), &Snapshot::pixels, &Snapshot::dirty, &Snapshot::statusCaption,
                         &Snapshot::statusColour, &Snapshot::busyOn, &Snapshot::busyOff, &Snapshot::log),
      "");
  EXPECT_EQ(host.busyOn, before.busyOn + 1);
  EXPECT_EQ(host.busyOff, before.busyOff + 1);

  // A second run repeats the same picture and count.
  const Snapshot first = snap();
  form.Label2_Click();
  EXPECT_EQ(form.Label2.caption(), c.caption);
  EXPECT_EQ(snap().pixels, first.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, RegionCount,
    ::testing::Values(
        RegionCase{"CornerOnly", {{10, 10, 50, 50, 1}, {50, 50, 90, 90, 1}}, " 2 Areas", false},
        RegionCase{"CornerOnlyOtherDiagonal", {{50, 10, 90, 50, 1}, {10, 50, 50, 90, 1}}, " 2 Areas", false},
        RegionCase{
            "DifferentColoursSideBySide", {{10, 10, 50, 50, 1}, {50, 10, 90, 50, 2}}, " 2 Areas", false},
        RegionCase{"DifferentColoursStacked", {{10, 10, 50, 50, 1}, {10, 50, 50, 90, 2}}, " 2 Areas", false},
        RegionCase{"SideStretchOfOne", sideStretch(1), " 1 Areas", true},
        RegionCase{"SideStretchOfTwo", sideStretch(2), " 1 Areas", true},
        RegionCase{"SideStretchOfThree", sideStretch(3), " 1 Areas", true},
        RegionCase{"SideStretchOfForty", sideStretch(40), " 1 Areas", true},
        RegionCase{"StackedStretchOfOne", stackedStretch(1), " 1 Areas", true},
        RegionCase{"StackedStretchOfTwo", stackedStretch(2), " 1 Areas", true},
        RegionCase{"StackedStretchOfThree", stackedStretch(3), " 1 Areas", true},
        RegionCase{"StackedStretchOfForty", stackedStretch(40), " 1 Areas", true},
        RegionCase{"LeftBlockInTheLaterSlot", {{50, 10, 90, 50, 4}, {10, 10, 50, 50, 4}}, " 1 Areas", true},
        RegionCase{"UpperBlockInTheLaterSlot", {{10, 50, 90, 90, 0}, {30, 10, 70, 50, 0}}, " 1 Areas", true},
        RegionCase{"ChainOfThree",
                   {{10, 10, 40, 60, 3}, {40, 10, 70, 60, 3}, {70, 10, 100, 60, 3}},
                   " 1 Areas",
                   true},
        RegionCase{"FourMeetAtOnePoint", grid(2, 2, 40, [](int, int) { return 4; }), " 0 Areas", true},
        RegionCase{"FourMeetAtOnePointAmongOthers",
                   [] {
                     auto b = grid(2, 2, 40, [](int, int) { return 4; });
                     b.push_back({200, 20, 240, 60, 1});
                     b.push_back({200, 60, 240, 100, 2});
                     return b;
                   }(),
                   " 2 Areas", true},
        RegionCase{"RingsOfNine", grid(3, 3, 30, [](int, int) { return 5; }), "-3 Areas", true},
        RegionCase{"Checkerboard", grid(3, 3, 30, [](int c, int r) { return (c + r) % 2; }), " 9 Areas",
                   false},
        RegionCase{"Stripes", grid(3, 3, 30, [](int c, int) { return c; }), " 3 Areas", true}),
    [](const auto& tpi) { return tpi.param.name; });

// The one-unit stretch worked out by hand: the box runs from A + 2 back to
// E - 2 and so reaches a unit beyond the stretch at each end.
class RegionCountByHand : public GameTest {};

TEST_F(RegionCountByHand, OneUnitSideStretch) {
  start();
  form.BlockTable.clear();
  form.BlockTable(1) = {100, 100, 150, 150, 2};
  form.BlockTable(2) = {150, 149, 200, 200, 2};
  form.blockCount = 2;
  form.surface.fillBox(140, 140, 160, 160, kBlack);
  form.CountAreas();
  // Rows 148 to 151 of columns 149 to 151: face, shade, face, face.
  const std::uint8_t rows[] = {forms::kLightCyan, forms::kCyan, forms::kLightCyan, forms::kLightCyan};
  for (int x = 149; x <= 151; ++x) {
    for (int y = 148; y <= 151; ++y) EXPECT_EQ(form.surface.pixel(x, y), rows[y - 148]) << x << "," << y;
    EXPECT_EQ(form.surface.pixel(x, 147), kBlack) << x;
    EXPECT_EQ(form.surface.pixel(x, 152), kBlack) << x;
  }
  EXPECT_EQ(form.surface.pixel(148, 150), kBlack);
  EXPECT_EQ(form.surface.pixel(152, 150), kBlack);
  EXPECT_EQ(form.Label2.caption(), " 1 Areas");
}

// With the limit hit, blockCount reads 200 while the blocks fill slots 1 to
// 199: the scan covers exactly those and starts the count at 199.
class RegionCountAtTheLimit : public GameTest {};

TEST_F(RegionCountAtTheLimit, ScansSlotsOneTo199AndStartsAt199) {
  start();
  std::vector<game::Block> blocks;
  for (int i = 0; i < 199; ++i) {
    blocks.push_back(blockOf({7 + 2 * i, 20, 9 + 2 * i, 40}, i % 3));
  }
  blocks[197].colour = 5;  // slots 198 and 199 merge
  blocks[198].colour = 5;
  setTable(blocks);
  form.blockCount = 200;
  form.surface.takeDirtyRects();
  Picture expected = Picture::copyOf(form.surface);
  ASSERT_EQ(paintMerges(expected, blocks), 198);

  form.Label2_Click();
  EXPECT_EQ(form.Label2.caption(), " 198 Areas");
  EXPECT_TRUE(SamePicture(form.surface, expected));
  EXPECT_EQ(form.blockCount, 200);
}

}  // namespace
