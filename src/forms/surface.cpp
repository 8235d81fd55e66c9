// The persistent drawing surface: a raster of display colour numbers.
#include "forms/surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace forms {

namespace {

// Longer lines than this lie far outside any window; stepping along them
// would only burn time.
constexpr long long kLongestLine = 1LL << 20;

// Past this many separate rectangles one bounding box is cheaper to repaint
// than the bookkeeping.
constexpr std::size_t kMostDirtyRects = 8;

}  // namespace

// An empty rectangle has no edges worth keeping, so the first point replaces them all. Taking min
// and max with the default 0 and -1 would drag the origin corner into every union.
void PixelRect::unite(int x, int y) {
  if (empty()) {
    left = right = x;
    top = bottom = y;
    return;
  }
  left = std::min(left, x);
  top = std::min(top, y);
  right = std::max(right, x);
  bottom = std::max(bottom, y);
}

// The added 1 counts neighbouring pixels as touching, since edges are inclusive: a rectangle
// ending at x = 4 meets one starting at 5, but not one starting at 6. Rectangles meeting only at a
// corner touch too.
bool PixelRect::touches(const PixelRect& other) const {
  if (empty() || other.empty()) return false;
  return left <= other.right + 1 && other.left <= right + 1 && top <= other.bottom + 1 &&
         other.top <= bottom + 1;
}

// Two opposite corners are enough to stretch the box over the whole of the other rectangle. An
// empty one must be skipped, or its placeholder corners would count as points.
void PixelRect::unite(const PixelRect& other) {
  if (other.empty()) return;
  unite(other.left, other.top);
  unite(other.right, other.bottom);
}

// Negative sizes become 0. The pixel vector is sized from the members, not the parameters, which
// relies on width_ and height_ being declared before pixels_.
Surface::Surface(int width, int height, std::uint8_t background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      background_(background),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background) {
  markAllDirty();
}

void Surface::resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An unchanged size leaves the dirty list and the watch flag alone.
  if (width == width_ && height == height_) return;
  std::vector<std::uint8_t> next(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                 background_);
  const int keepW = std::min(width, width_);
  const int keepH = std::min(height, height_);
  // Rows are copied one at a time because the old and new rasters have different strides.
  for (int y = 0; y < keepH; ++y) {
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keepW,
                next.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  pixels_ = std::move(next);
  width_ = width;
  height_ = height;
  markAllDirty();
}

void Surface::clear() {
  std::fill(pixels_.begin(), pixels_.end(), background_);
  markAllDirty();
}

// Dropping the old rectangles first leaves one that covers the raster, or none when the raster has
// no area.
void Surface::markAllDirty() {
  watchedWritten_ = true;
  dirtyRects_.clear();
  if (width_ > 0 && height_ > 0) markDirty({0, 0, width_ - 1, height_ - 1});
}

// Keeps the listed rectangles from touching one another: a new one either stands apart or is
// merged with all it reaches.
void Surface::markDirty(const PixelRect& rect) {
  auto into = std::find_if(dirtyRects_.begin(), dirtyRects_.end(),
                           [&](const PixelRect& r) { return r.touches(rect); });
  if (into == dirtyRects_.end()) {
    dirtyRects_.push_back(rect);
    if (dirtyRects_.size() > kMostDirtyRects) {
      PixelRect all;
      for (const PixelRect& r : dirtyRects_) all.unite(r);
      dirtyRects_.assign(1, all);
    }
    return;
  }
  // Most writes land next to the previous ones: grow that rectangle, then
  // fold in any other it has come to reach.
  into->unite(rect);
  // Each merge erases an element and may bring the grown rectangle within reach of ones already
  // passed over, so the scan starts again. It ends because every merge shortens the list.
  for (bool grew = true; grew;) {
    grew = false;
    for (auto it = dirtyRects_.begin(); it != dirtyRects_.end(); ++it) {
      if (it == into || !into->touches(*it)) continue;
      into->unite(*it);
      const auto index = into - dirtyRects_.begin();
      const auto erased = it - dirtyRects_.begin();
      dirtyRects_.erase(it);
      // Erasing an earlier element shifts the grown one down by one: at index 2, with index 0
      // erased, it is now at 1.
      into = dirtyRects_.begin() + (erased < index ? index - 1 : index);
      grew = true;
      break;
    }
  }
}

std::uint8_t Surface::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return background_;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

std::vector<PixelRect> Surface::takeDirtyRects() {
  std::vector<PixelRect> taken;
  taken.swap(dirtyRects_);
  return taken;
}

// A new clip replaces the previous one rather than intersecting it, and an empty one drops every
// drawing call's pixels. clear() ignores the clip.
void Surface::setClip(const PixelRect& clip) {
  clipped_ = true;
  clip_ = clip;
}

// Only one area is watched at a time; watching another forgets the first.
void Surface::watch(const PixelRect& area) {
  watched_ = area;
  watchedWritten_ = false;
}

void Surface::plot(int x, int y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (clipped_ && (x < clip_.left || x > clip_.right || y < clip_.top || y > clip_.bottom)) return;
  // Reached only after the raster and clip tests, so a dropped pixel does not count as a write.
  if (x >= watched_.left && x <= watched_.right && y >= watched_.top && y <= watched_.bottom)
    watchedWritten_ = true;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
      colour;
  markDirty({x, y, x, y});
}

void Surface::fillClipped(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  int left = std::max(std::min(x1, x2), 0);
  int right = std::min(std::max(x1, x2), width_ - 1);
  int top = std::max(std::min(y1, y2), 0);
  int bottom = std::min(std::max(y1, y2), height_ - 1);
  if (clipped_) {
    left = std::max(left, clip_.left);
    right = std::min(right, clip_.right);
    top = std::max(top, clip_.top);
    bottom = std::min(bottom, clip_.bottom);
  }
  // A box wholly outside the raster or clip ends up with crossed edges here, and leaves the watch
  // flag and dirty list untouched.
  if (left > right || top > bottom) return;
  if (!watchedWritten_ && left <= watched_.right && watched_.left <= right && top <= watched_.bottom &&
      watched_.top <= bottom) {
    watchedWritten_ = true;
  }
  const std::size_t n = static_cast<std::size_t>(right - left + 1);
  const std::size_t stride = static_cast<std::size_t>(width_);
  std::uint8_t* row =
      pixels_.data() + static_cast<std::size_t>(top) * stride + static_cast<std::size_t>(left);
  // Most boxes the game draws are narrow (bars, outlines, lines): a call to
  // memset per row would cost more than the writes.
  if (n <= 16) {
    // The multiplication repeats the colour in all eight bytes, so byte order does not matter.
    const std::uint64_t pattern = 0x0101010101010101ULL * colour;
    for (int y = top; y <= bottom; ++y, row += stride) {
      // Two writes, one from each end, overlap to cover the width without a loop: for n = 11 they
      // fill bytes 0 to 7 and 3 to 10. Below 4, the first, last and middle bytes cover every case.
      if (n >= 8) {
        std::memcpy(row, &pattern, 8);
        std::memcpy(row + n - 8, &pattern, 8);
      } else if (n >= 4) {
        std::memcpy(row, &pattern, 4);
        std::memcpy(row + n - 4, &pattern, 4);
      } else {
        row[0] = colour;
        row[n - 1] = colour;
        row[n / 2] = colour;
      }
    }
  } else {
    for (int y = top; y <= bottom; ++y, row += stride) std::memset(row, colour, n);
  }
  markDirty(PixelRect{left, top, right, bottom});
}

// The current point moves even when nothing is drawn, as for a zero-length or overlong line.
void Surface::line(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  currentX_ = x2;
  currentY_ = y2;
  if (x1 == x2 && y1 == y2) return;
  // Axis-aligned lines are the common case: fill the span minus its end point.
  if (y1 == y2) {
    // The end point is dropped on the side the line is heading for: from 2 to 6 fills 2 to 5, from
    // 6 to 2 fills 6 down to 3.
    fillClipped(x1, y1, x2 > x1 ? x2 - 1 : x2 + 1, y1, colour);
    return;
  }
  if (x1 == x2) {
    fillClipped(x1, y1, x1, y2 > y1 ? y2 - 1 : y2 + 1, colour);
    return;
  }
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = std::llabs(static_cast<long long>(y2) - y1);
  if (dx > kLongestLine || dy > kLongestLine) return;
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  // Bresenham's error term decides whether each step moves in x, y or both. From (0,0) to (3,1) it
  // starts at 2 and plots (0,0), (1,0) and (2,1), stopping before (3,1).
  long long err = dx - dy;
  int x = x1;
  int y = y1;
  while (x != x2 || y != y2) {
    plot(x, y, colour);
    const long long e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

// In a chain, each segment draws the point its predecessor left out; the last end point stays
// undrawn.
void Surface::lineTo(int x2, int y2, std::uint8_t colour) { line(currentX_, currentY_, x2, y2, colour); }

// Each edge is clipped on its own, so a cut-off box gains no false edge along the clip, and a
// watched area strictly inside the outline is not marked as written.
void Surface::box(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  fillClipped(x1, y1, x2, y1, colour);
  fillClipped(x1, y2, x2, y2, colour);
  fillClipped(x1, y1, x1, y2, colour);
  fillClipped(x2, y1, x2, y2, colour);
  currentX_ = x2;
  currentY_ = y2;
}

void Surface::fillBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  fillClipped(x1, y1, x2, y2, colour);
  currentX_ = x2;
  currentY_ = y2;
}

}  // namespace forms
