// The board's row conversion at every width around a vector's step and at
// unaligned addresses.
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

using Convert = void (*)(const std::uint8_t*, std::size_t, QRgb*, std::size_t, int, int,
                         const porteno::ColourTable&);

void expectDisplayColours(Convert convert) {
  const porteno::ColourTable table = displayTable();
  // Every byte value, so that numbers past sixteen wrap as the colours do.
  std::vector<std::uint8_t> source(620);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 37 + 11);
  for (const int offset : {0, 1, 3, 15}) {
    for (const int width : {0, 1, 15, 16, 17, 31, 32, 33, 47, 64, 100, 451, 580}) {
      // Three rows, read 7 bytes apart, written with a guard pixel around each.
      constexpr QRgb kGuard = 0x12345678;
      constexpr int kRows = 3;
      constexpr std::size_t kSourceStride = 7;
      const auto stride = static_cast<std::size_t>(width) + 1;
      std::vector<QRgb> out(stride * kRows + 1, kGuard);
      convert(source.data() + offset, kSourceStride, out.data() + 1, stride, width, kRows, table);
      for (int y = 0; y < kRows; ++y) {
        const std::size_t start = 1 + static_cast<std::size_t>(y) * stride;
        EXPECT_EQ(out[start - 1], kGuard) << "row " << y << " width " << width << " offset " << offset;
        for (int x = 0; x < width; ++x) {
          const std::size_t at = static_cast<std::size_t>(offset) +
                                 static_cast<std::size_t>(y) * kSourceStride + static_cast<std::size_t>(x);
          ASSERT_EQ(out[start + static_cast<std::size_t>(x)], porteno::qtRgb(source[at] % 16))
              << "x " << x << " row " << y << " width " << width << " offset " << offset;
        }
      }
      EXPECT_EQ(out.back(), kGuard) << "width " << width << " offset " << offset;
    }
  }
}

TEST(IndexRows, EveryWidthAndOffsetGivesTheDisplayColours) {
  expectDisplayColours(&porteno::convertIndexRows);
}

}  // namespace
