// Turns a row of colour numbers into RGB pixels, the board's hottest loop.
#pragma once

#include <QRgb>

#include <array>
#include <cstddef>
#include <cstdint>

namespace porteno {

// Colour numbers wrap at sixteen, as every display colour does.
using ColourTable = std::array<QRgb, 16>;

// to[x] = table[from[x] % 16] for x < width, in each of `rows` rows; the
// strides are in bytes for `from` and in pixels for `to`.
void convertIndexRows(const std::uint8_t* from, std::size_t fromStride, QRgb* to, std::size_t toStride,
                      int width, int rows, const ColourTable& table);

}  // namespace porteno
