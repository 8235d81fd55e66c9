// Turns rows of colour numbers into RGB pixels, the board's hottest loop.
#include "qt/index_rows.h"

namespace porteno {

void convertIndexRows(const std::uint8_t* from, std::size_t fromStride, QRgb* to, std::size_t toStride,
                      int width, int rows, const ColourTable& table) {
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* const row = from + static_cast<std::size_t>(y) * fromStride;
    QRgb* const out = to + static_cast<std::size_t>(y) * toStride;
    for (int x = 0; x < width; ++x) out[x] = table[row[x] & 0x0F];
  }
}

}  // namespace porteno
