// The sixteen display colours: every colour the game draws is an index here.
#pragma once

#include <array>
#include <cstdint>

namespace forms {

// 0xRRGGBB for display colour numbers 0 to 15.
inline constexpr std::array<std::uint32_t, 16> kDisplayColours = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// The display colour numbers by name.
enum DisplayColour : std::uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kLightYellow = 14,
  kWhite = 15,
};

// RGB of a display colour number; numbers outside 0..15 wrap rather than read past the table.
constexpr std::uint32_t displayRgb(int colour) {
  return kDisplayColours[static_cast<std::size_t>(colour) & 15U];
}

}  // namespace forms
