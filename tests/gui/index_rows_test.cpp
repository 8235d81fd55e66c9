// The board's row conversion at every width around its sixteen-pixel step
// and at unaligned addresses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "qt/display_colour.h"
#include "qt/index_rows.h"

namespace {

porteno::ColourTable displayTable() {
  porteno::ColourTable table{};
  for (int i = 0; i < 16; ++i) table[static_cast<std::size_t>(i)] = porteno::qtRgb(i);
  return table;
}

TEST(IndexRows, EveryWidthAndOffsetGivesTheDisplayColours) {
  const porteno::ColourTable table = displayTable();
  // Every byte value, so that numbers past sixteen wrap as the colours do.
  std::vector<std::uint8_t> source(600);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 37 + 11);
  for (const int offset : {0, 1, 3, 15}) {
    for (const int width : {0, 1, 15, 16, 17, 31, 32, 33, 47, 64, 100, 451, 580}) {
      // A guard pixel on each side shows any write past the row.
      constexpr QRgb kGuard = 0x12345678;
      std::vector<QRgb> fast(static_cast<std::size_t>(width) + 3, kGuard);
      porteno::convertIndexRow(source.data() + offset, fast.data() + 1, width, table);
      EXPECT_EQ(fast.front(), kGuard) << "width " << width << " offset " << offset;
      EXPECT_EQ(fast[static_cast<std::size_t>(width) + 1], kGuard)
          << "width " << width << " offset " << offset;
      for (int x = 0; x < width; ++x) {
        const int colour = source[static_cast<std::size_t>(x + offset)] % 16;
        ASSERT_EQ(fast[static_cast<std::size_t>(x) + 1], porteno::qtRgb(colour))
            << "x " << x << " width " << width << " offset " << offset;
      }
    }
  }
}

}  // namespace
