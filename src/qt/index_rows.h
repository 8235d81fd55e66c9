// Turns a row of colour numbers into RGB pixels, the board's hottest loop.
#pragma once

#include <QRgb>

#include <array>
#include <cstdint>

namespace porteno {

// Colour numbers wrap at sixteen, as every display colour does.
using ColourTable = std::array<QRgb, 16>;

// to[x] = table[from[x] % 16] for x < width.
void convertIndexRow(const std::uint8_t* from, QRgb* to, int width, const ColourTable& table);

}  // namespace porteno
