// The one conversion from a display colour number to Qt's colour types.
#pragma once

#include <QColor>
#include <QRgb>

#include <cstdint>

#include "forms/colours.h"

namespace porteno {

// Opaque ARGB of a display colour number (wrapping like forms::displayRgb).
constexpr QRgb qtRgb(int displayColour) { return 0xFF000000U | forms::displayRgb(displayColour); }

// An opaque 0xRRGGBB value as ARGB.
constexpr QRgb qtRgbOf(std::uint32_t rgb) { return 0xFF000000U | (rgb & 0xFFFFFFU); }

inline QColor qtColour(int displayColour) { return QColor::fromRgb(qtRgb(displayColour)); }

}  // namespace porteno
