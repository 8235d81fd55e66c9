/*
 * Turns a built-in picture into colour numbers and compares them with what a test allows at each
 * position. A test starts from one background colour, narrows or widens the permitted set box by
 * box in drawing order, then asks for the faults. Sets are 16-bit masks stored row by row, one bit
 * per colour number. Problems come back as text, so a test can report several at once, and an
 * empty list means success.
 */
#include "picture_testing.h"

#include <sstream>

namespace pictures_test {

std::string Box::str() const {
  if (empty()) return "(no pixels)";
  std::ostringstream s;
  s << "x " << left << ".." << right << ", y " << top << ".." << bottom;
  return s.str();
}

Pixels::Pixels(forms::Picture which) : image_(porteno::picture(which)) {}

// Parts of the box outside the picture are skipped before `ink` is called. With no match the
// result is still the default empty box, which str() reports as "(no pixels)".
Box Pixels::bounds(const Box& box, const std::function<bool(int x, int y)>& ink) const {
  Box found;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      if (inside(x, y) && ink(x, y)) found.unite(x, y);
  return found;
}

Box Pixels::boundsOf(const Box& box, int colour) const {
  return bounds(box, [&](int x, int y) { return at(x, y) == colour; });
}

// Colour n is bit n, so black starts every mask as 0x0001 and white as 0x8000. Colours must lie in
// 0..15 to fit.
Allowed::Allowed(int width, int height, int colour)
    : width_(width),
      height_(height),
      sets_(static_cast<std::size_t>(width * height), static_cast<std::uint16_t>(1U << colour)) {}

// The mask is built once and then assigned, which drops earlier permissions: white with dark red
// gives 0x8010. Positions outside the picture are ignored.
void Allowed::only(const Box& box, std::initializer_list<int> colours) {
  std::uint16_t set = 0;
  for (int c : colours) set = static_cast<std::uint16_t>(set | (1U << c));
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      if (x >= 0 && y >= 0 && x < width_ && y < height_)
        sets_[static_cast<std::size_t>(y * width_ + x)] = set;
}

void Allowed::onlyChecker(const Box& box) {
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) only(x, y, {checkerAt(x, y)});
}

void Allowed::also(const Box& box, std::initializer_list<int> colours) {
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      if (x >= 0 && y >= 0 && x < width_ && y < height_)
        for (int c : colours) sets_[static_cast<std::size_t>(y * width_ + x)] |= (1U << c);
}

// The range check comes first because Pixels::at gives -1 outside the picture, and shifting by a
// negative count is undefined. The position itself is not checked, so callers must keep it inside.
bool Allowed::permits(int x, int y, int colour) const {
  if (colour < 0 || colour > 15) return false;
  return (sets_[static_cast<std::size_t>(y * width_ + x)] >> colour) & 1U;
}

std::vector<std::string> Allowed::faults(const Pixels& pixels) const {
  std::vector<std::string> out;
  // With another size, positions would no longer correspond to the masks, so the size is the one
  // fault reported.
  if (pixels.width() != width_ || pixels.height() != height_) {
    out.push_back("picture is " + std::to_string(pixels.width()) + " x " + std::to_string(pixels.height()));
    return out;
  }
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (!permits(x, y, pixels.at(x, y)))
        out.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ") has colour " +
                      std::to_string(pixels.at(x, y)));
  return out;
}

// The box limits which pixels are examined, not their neighbours, which are read up to one pixel
// beyond it. All eight neighbours count, diagonals included.
std::vector<std::string> outlineFaults(const Pixels& pixels, const Box& box, int letter, int outline) {
  std::vector<std::string> out;
  const auto where = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      const int c = pixels.at(x, y);
      if (c != letter && c != outline) continue;
      bool touchesLetter = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          const int n = pixels.at(x + dx, y + dy);
          // Outside the picture the neighbour is -1, so a letter pixel on the picture's edge is a
          // fault as well. Each bad neighbour adds its own entry.
          if (c == letter && n != letter && n != outline)
            out.push_back("letter pixel " + where(x, y) + " lacks outline at " + where(x + dx, y + dy));
          touchesLetter = touchesLetter || n == letter;
        }
      if (c == outline && !touchesLetter)
        out.push_back("outline pixel " + where(x, y) + " touches no letter");
    }
  return out;
}

std::string firstFew(const std::vector<std::string>& faults) {
  std::string out;
  // Fifteen faults give twelve lines and then "... and 3 more".
  const std::size_t shown = std::min<std::size_t>(faults.size(), 12);
  for (std::size_t i = 0; i < shown; ++i) out += faults[i] + "\n";
  if (faults.size() > shown) out += "... and " + std::to_string(faults.size() - shown) + " more\n";
  return out;
}

}  // namespace pictures_test
