// Pixel-exact drawing in the sixteen display colours.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class QFont;

namespace painter {

// A set of pixels of a picture: glyph ink, a shape's area, its edge.
class Mask {
 public:
  explicit Mask(QSize size);

  QSize size() const { return size_; }
  bool at(int x, int y) const;
  void set(int x, int y);
  // The smallest rectangle holding every pixel; a null rectangle when empty.
  QRect bounds() const;

  Mask translated(int dx, int dy) const;
  // Every pixel with one of its eight neighbours in the mask: a one-pixel outline's area.
  Mask dilated() const;
  // The mask over itself one pixel to the right: a heavier stroke for a face without a bold.
  Mask widened() const;
  // The pixels that have one of their four neighbours outside the mask.
  Mask edge() const;
  Mask minus(const Mask& other) const;
  // The part of the mask inside `box`.
  Mask within(const QRect& box) const;
  Mask& operator|=(const Mask& other);

 private:
  QSize size_;
  std::vector<unsigned char> bits_;
};

// The pixels of an upright ellipse that spans `box` exactly.
Mask ellipseArea(QSize size, const QRect& box);

// A picture under construction. Colours are display colour numbers 0 to 15.
class Canvas {
 public:
  Canvas(int width, int height, int colour);

  QSize size() const { return image_.size(); }
  void fill(const QRect& box, int colour);
  // A frame `width` pixels thick along the inside of `box`.
  void frame(const QRect& box, int width, int colour);
  // Light yellow where x + y is even, white elsewhere: reads as pale yellow.
  void checker(const QRect& box);
  void checker(const Mask& area);
  void stamp(const Mask& area, int colour);
  int colourAt(int x, int y) const;

  // The picture as an 8-bit indexed image whose palette is the sixteen display colours.
  QImage indexed() const;

 private:
  QImage image_;
};

// A face that must be installed: drawing with a substitute would silently change the pictures.
QFont requireFace(const QString& family, int pixelSize, bool bold, bool antialiased);

// The ink of `text` set one character at a time: the first character's pen at `pen` (x, baseline),
// the i-th one advances[0] + ... + advances[i - 1] further right. Antialiased faces are snapped
// to ink or no ink at half coverage, so no blended colour can reach the palette.
Mask typeset(QSize size, const QFont& font, const QString& text, QPoint pen,
             const std::vector<int>& advances);
std::vector<int> fixedPitch(const QString& text, int pitch);
// The ink of `text` set with the face's own advances.
Mask typeset(QSize size, const QFont& font, const QString& text, QPoint pen);

// Moves ink so that its bounding box starts at `topLeft`.
Mask placeInk(const Mask& ink, QPoint topLeft);
// Moves ink to the middle of `room`, leaning up and left by half a pixel where it must.
Mask centreInk(const Mask& ink, const QRect& room);

}  // namespace painter
