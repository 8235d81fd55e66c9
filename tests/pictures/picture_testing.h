// Reading the built-in pictures back as display colour numbers, and the checks the tests share.
#pragma once

#include <QImage>
#include <QRgb>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "qt/pictures.h"

namespace pictures_test {

// The sixteen display colours by number, written out here rather than taken from the game, so a
// wrong table in the game shows up as a wrong palette.
enum Colour : int {
  kBlack = 0,
  kDarkBlue = 1,
  kDarkGreen = 2,
  kDarkCyan = 3,
  kDarkRed = 4,
  kDarkMagenta = 5,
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

inline constexpr std::array<QRgb, 16> kPalette = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// The pale yellow fill: light yellow where x + y is even, white elsewhere.
inline int checkerAt(int x, int y) { return (x + y) % 2 == 0 ? kLightYellow : kWhite; }

// An inclusive pixel rectangle, as the pictures' extents are given.
struct Box {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  bool empty() const { return right < left || bottom < top; }
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool contains(const Box& b) const {
    return !b.empty() && contains(b.left, b.top) && contains(b.right, b.bottom);
  }
  void unite(int x, int y) {
    if (empty()) {
      *this = {x, y, x, y};
      return;
    }
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  std::string str() const;
};

inline void PrintTo(const Box& b, std::ostream* os) { *os << b.str(); }

// The picture as the program shows it, pixel by pixel as display colour numbers.
class Pixels {
 public:
  explicit Pixels(forms::Picture which);

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
  // -1 outside the picture.
  int at(int x, int y) const { return inside(x, y) ? image_.pixelIndex(x, y) : -1; }

  // The smallest box around the pixels of `box` for which `ink` holds.
  Box bounds(const Box& box, const std::function<bool(int x, int y)>& ink) const;
  Box boundsOf(const Box& box, int colour) const;

 private:
  QImage image_;
};

// The colours each pixel may have, built up element by element. Starts with one colour everywhere.
class Allowed {
 public:
  Allowed(int width, int height, int colour);

  // Exactly these colours in the box, replacing what was allowed before.
  void only(const Box& box, std::initializer_list<int> colours);
  void only(int x, int y, std::initializer_list<int> colours) { only(Box{x, y, x, y}, colours); }
  void onlyChecker(const Box& box);
  // These colours as well.
  void also(const Box& box, std::initializer_list<int> colours);

  bool permits(int x, int y, int colour) const;
  // Every pixel whose colour is not allowed, described; empty when all are.
  std::vector<std::string> faults(const Pixels& pixels) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint16_t> sets_;
};

// Text in `letter` over a one-pixel outline in `outline`, within `box`: every letter pixel is
// surrounded by letter or outline, every outline pixel touches a letter pixel.
std::vector<std::string> outlineFaults(const Pixels& pixels, const Box& box, int letter, int outline);

// At most the first few, one a line: enough to see what went wrong.
std::string firstFew(const std::vector<std::string>& faults);

}  // namespace pictures_test
