// The icon is fixed to the pixel, but for the corners where a block's white edge meets its shade.
#include <gtest/gtest.h>

#include <vector>

#include "picture_testing.h"

namespace pictures_test {
namespace {

struct Block {
  Box box;
  int face;
  int shade;
};

// Each block is laid down as a full box of its face colour, then its one-pixel edges replace the
// border, so the order of the calls matters. The first block, x 1..22 and y 1..21, keeps its face
// at x 2..21 and y 2..20. Pixels outside the blocks stay black.
TEST(Icon, IsSixBevelledBlocksOnBlack) {
  const Block blocks[] = {
      {{1, 1, 22, 21}, kLightRed, kDarkRed},       {{24, 1, 30, 11}, kLightYellow, kBrown},
      {{24, 13, 30, 21}, kLightGreen, kDarkGreen}, {{1, 23, 8, 30}, kLightMagenta, kDarkMagenta},
      {{10, 23, 22, 30}, kLightCyan, kDarkCyan},   {{24, 23, 30, 30}, kLightBlue, kDarkBlue},
  };
  Allowed allowed(32, 32, kBlack);
  for (const Block& b : blocks) {
    const Box& r = b.box;
    allowed.only(r, {b.face});
    allowed.only({r.left, r.top, r.right, r.top}, {kWhite});
    allowed.only({r.left, r.top, r.left, r.bottom}, {kWhite});
    allowed.only({r.left, r.bottom, r.right, r.bottom}, {b.shade});
    allowed.only({r.right, r.top, r.right, r.bottom}, {b.shade});
    // The shade calls above have just overwritten the ends of the white edges, so these two
    // corners must come last to accept either colour.
    allowed.only(r.left, r.bottom, {kWhite, b.shade});
    allowed.only(r.right, r.top, {kWhite, b.shade});
  }
  const Pixels icon(forms::Picture::Icon);
  const std::vector<std::string> faults = allowed.faults(icon);
  EXPECT_TRUE(faults.empty()) << firstFew(faults);
}

}  // namespace
}  // namespace pictures_test
