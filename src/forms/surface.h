// The persistent drawing surface: a raster of display colour numbers.
#pragma once

#include <cstdint>
#include <vector>

namespace forms {

// An inclusive pixel rectangle; empty when right < left or bottom < top.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  bool empty() const { return right < left || bottom < top; }
  int width() const { return empty() ? 0 : right - left + 1; }
  int height() const { return empty() ? 0 : bottom - top + 1; }
  void unite(int x, int y);
  void unite(const PixelRect& other);
  // Overlapping or edge to edge, so that one rectangle covers both exactly
  // enough to merge them.
  bool touches(const PixelRect& other) const;
  bool operator==(const PixelRect& other) const = default;
};

// What the game draws stays here until drawn over or cleared, so the window
// never has to ask the game to repaint. Every write is clipped to the raster
// and widens the dirty rectangle, which the front end copies to the screen.
//
// Drawing convention: a box covers both corners and everything between them,
// in either order; its outline runs along its edges through the corners. A
// line covers its start point and stops short of its end point. The current
// point is where the last call ended (a box's second corner as given), so a
// line can continue from it.
class Surface {
 public:
  Surface(int width, int height, std::uint8_t background);

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint8_t background() const { return background_; }

  // Keeps the overlapping part of the picture; new area gets the background.
  void resize(int width, int height);
  // Fills the whole raster with the background colour.
  void clear();

  void line(int x1, int y1, int x2, int y2, std::uint8_t colour);
  // A line from the current point.
  void lineTo(int x2, int y2, std::uint8_t colour);
  void box(int x1, int y1, int x2, int y2, std::uint8_t colour);
  void fillBox(int x1, int y1, int x2, int y2, std::uint8_t colour);

  int currentX() const { return currentX_; }
  int currentY() const { return currentY_; }

  // Colour at (x, y); the background outside the raster.
  std::uint8_t pixel(int x, int y) const;
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // The areas written since the last take, as a few rectangles.
  const std::vector<PixelRect>& dirtyRects() const { return dirtyRects_; }
  // The written areas as a few rectangles, so a cut on the board and the
  // gauge beside it are repainted apart; starts afresh.
  std::vector<PixelRect> takeDirtyRects();

  // Writes outside the clip rectangle are dropped, as outside the raster.
  void setClip(const PixelRect& clip);
  void clearClip() { clipped_ = false; }

  // Tells whether anything has been written into an area since it was
  // watched, so that a drawing that repeats itself can redraw only what
  // changed. Clearing and resizing count as writes everywhere.
  void watch(const PixelRect& area);
  bool watchedAreaWritten() const { return watchedWritten_; }

 private:
  void plot(int x, int y, std::uint8_t colour);
  void fillClipped(int x1, int y1, int x2, int y2, std::uint8_t colour);
  void markDirty(const PixelRect& rect);
  void markAllDirty();

  int width_;
  int height_;
  std::uint8_t background_;
  std::vector<std::uint8_t> pixels_;
  int currentX_ = 0;
  int currentY_ = 0;
  std::vector<PixelRect> dirtyRects_;
  bool clipped_ = false;
  PixelRect clip_;
  PixelRect watched_;
  bool watchedWritten_ = true;
};

}  // namespace forms
