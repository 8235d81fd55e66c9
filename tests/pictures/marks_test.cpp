// The "Over" and "Under" gauge marks: outlined bold words on dark grey.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "picture_testing.h"

namespace pictures_test {
namespace {

struct Mark {
  const char* name;
  forms::Picture which;
  Box extent;
  int letter;
  int outline;
};

void PrintTo(const Mark& m, std::ostream* os) { *os << m.name; }

const Mark kMarks[] = {
    {"Over", forms::Picture::Over, {8, 1, 36, 12}, kLightYellow, kLightRed},
    {"Under", forms::Picture::Under, {3, 3, 38, 14}, kLightBlue, kLightGreen},
};

class GaugeMark : public testing::TestWithParam<Mark> {};

TEST_P(GaugeMark, IsDarkGreyButForItsWordInsideItsExtent) {
  const Mark& m = GetParam();
  Allowed allowed(48, 16, kDarkGrey);
  // Adds to the dark grey already permitted, so background may show between the letters, while
  // outside the extent a letter or outline colour is a fault.
  allowed.also(m.extent, {m.letter, m.outline});
  const std::vector<std::string> faults = allowed.faults(Pixels(m.which));
  EXPECT_TRUE(faults.empty()) << firstFew(faults);
}

TEST_P(GaugeMark, WordIsOutlinedAndFillsItsExtent) {
  const Mark& m = GetParam();
  const Pixels mark(m.which);
  const std::vector<std::string> faults = outlineFaults(mark, m.extent, m.letter, m.outline);
  EXPECT_TRUE(faults.empty()) << firstFew(faults);
  // Ink is whatever differs from the background. Rows must match the extent exactly, but each side
  // may fall short by up to two pixels: "Over", with x 8..36, needs ink from x 10 or less to x 34
  // or more.
  const Box ink = mark.bounds(m.extent, [&](int x, int y) { return mark.at(x, y) != kDarkGrey; });
  EXPECT_EQ(ink.top, m.extent.top) << ink.str();
  EXPECT_EQ(ink.bottom, m.extent.bottom) << ink.str();
  EXPECT_LE(ink.left, m.extent.left + 2) << ink.str();
  EXPECT_GE(ink.right, m.extent.right - 2) << ink.str();
  // About 10 px high: the extent less the outline above and below.
  const Box letters = mark.boundsOf(m.extent, m.letter);
  // Both extents are 12 rows high, which leaves 10 for the letters; 9 is still accepted.
  EXPECT_GE(letters.bottom - letters.top + 1, 9) << letters.str();
}

// The mark's name becomes the end of the test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(BothMarks, GaugeMark, testing::ValuesIn(kMarks),
                         [](const testing::TestParamInfo<Mark>& named) { return named.param.name; });

}  // namespace
}  // namespace pictures_test
