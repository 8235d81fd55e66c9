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

// Named display colours used by the game.
enum DisplayColour : std::uint8_t {
  kBlack = 0,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightRed = 12,
  kLightYellow = 14,
  kWhite = 15,
};

// RGB of a display colour number; numbers outside 0..15 wrap rather than read past the table.
constexpr std::uint32_t displayRgb(int colour) {
  return kDisplayColours[static_cast<std::size_t>(colour) & 15U];
}

}  // namespace forms
