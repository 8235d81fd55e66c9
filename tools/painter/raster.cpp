/*
 * Provides the pixel sets and the drawing surface for the pictures. Text is drawn into a scratch
 * image and reduced by inkOf to a Mask, which can be moved, grown or cut and is then stamped on a
 * Canvas in one colour. A Canvas paints in RGB, because QPainter cannot draw on indexed images,
 * and indexed() translates the finished picture back to colour numbers. That works only while each
 * pixel has exactly one of the sixteen colours, so antialiasing is off wherever a Canvas is
 * painted.
 */
#include "raster.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <cstddef>
#include <stdexcept>

#include "forms/colours.h"
#include "qt/display_colour.h"

namespace painter {

// One byte per pixel, row after row, all clear at first.
Mask::Mask(QSize size) : size_(size), bits_(static_cast<std::size_t>(size.width() * size.height()), 0) {}

bool Mask::at(int x, int y) const {
  // Outside counts as not set. edge() relies on this to treat pixels on the picture's border as
  // edge.
  if (x < 0 || y < 0 || x >= size_.width() || y >= size_.height()) return false;
  return bits_[static_cast<std::size_t>(y * size_.width() + x)] != 0;
}

void Mask::set(int x, int y) {
  // Pixels outside are dropped silently, so translated() and dilated() can work near the border
  // without checks of their own. Ink lost this way no longer shows in bounds().
  if (x < 0 || y < 0 || x >= size_.width() || y >= size_.height()) return;
  bits_[static_cast<std::size_t>(y * size_.width() + x)] = 1;
}

QRect Mask::bounds() const {
  QRect box;
  // Uniting with the null rectangle gives the other one, so the first pixel found starts the box.
  for (int y = 0; y < size_.height(); ++y)
    for (int x = 0; x < size_.width(); ++x)
      if (at(x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

Mask Mask::translated(int dx, int dy) const {
  Mask out(size_);
  for (int y = 0; y < size_.height(); ++y)
    for (int x = 0; x < size_.width(); ++x)
      if (at(x, y)) out.set(x + dx, y + dy);
  return out;
}

Mask Mask::dilated() const {
  // The result goes into a separate mask; growing in place would let new pixels spread again
  // during the same scan.
  Mask out(size_);
  for (int y = 0; y < size_.height(); ++y)
    for (int x = 0; x < size_.width(); ++x)
      if (at(x, y))
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) out.set(x + dx, y + dy);
  return out;
}

Mask Mask::widened() const {
  Mask out = translated(1, 0);
  out |= *this;
  return out;
}

// Only the four direct neighbours count, so a pixel that misses just a diagonal one is not edge
// and the line stays thin at corners.
Mask Mask::edge() const {
  Mask out(size_);
  for (int y = 0; y < size_.height(); ++y)
    for (int x = 0; x < size_.width(); ++x)
      if (at(x, y) && !(at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1))) out.set(x, y);
  return out;
}

Mask Mask::minus(const Mask& other) const {
  Mask out(size_);
  for (int y = 0; y < size_.height(); ++y)
    for (int x = 0; x < size_.width(); ++x)
      if (at(x, y) && !other.at(x, y)) out.set(x, y);
  return out;
}

Mask Mask::within(const QRect& box) const {
  Mask out(size_);
  for (int y = 0; y < size_.height(); ++y)
    for (int x = 0; x < size_.width(); ++x)
      if (at(x, y) && box.contains(x, y)) out.set(x, y);
  return out;
}

Mask& Mask::operator|=(const Mask& other) {
  // Only this mask's area is scanned, so pixels of a larger mask beyond it are ignored.
  for (int y = 0; y < size_.height(); ++y)
    for (int x = 0; x < size_.width(); ++x)
      if (other.at(x, y)) set(x, y);
  return *this;
}

Mask ellipseArea(QSize size, const QRect& box) {
  // Half a pixel more than the span of the pixel centres, so the extreme rows and columns are
  // reached but nothing beyond them.
  const double cx = box.left() + (box.width() - 1) / 2.0;
  const double cy = box.top() + (box.height() - 1) / 2.0;
  // For rows 33..111 the centre is 72 and ry is 39.5. Row 33 gives v = -39 / 39.5, just inside,
  // while the radius between pixel centres, 39, would leave only a single pixel there when cx
  // falls on a whole pixel.
  const double rx = box.width() / 2.0;
  const double ry = box.height() / 2.0;
  Mask out(size);
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const double u = (x - cx) / rx;
      const double v = (y - cy) / ry;
      if (u * u + v * v <= 1.0) out.set(x, y);
    }
  return out;
}

Canvas::Canvas(int width, int height, int colour) : image_(width, height, QImage::Format_RGB32) {
  image_.fill(porteno::qtColour(colour));
}

void Canvas::fill(const QRect& box, int colour) {
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(box, porteno::qtColour(colour));
}

void Canvas::frame(const QRect& box, int width, int colour) {
  for (int i = 0; i < width; ++i) {
    // Each pass goes one pixel further in. The box must be at least twice as wide and high as the
    // frame is thick.
    const QRect ring = box.adjusted(i, i, -i, -i);
    fill(QRect(ring.left(), ring.top(), ring.width(), 1), colour);
    fill(QRect(ring.left(), ring.bottom(), ring.width(), 1), colour);
    fill(QRect(ring.left(), ring.top(), 1, ring.height()), colour);
    fill(QRect(ring.right(), ring.top(), 1, ring.height()), colour);
  }
}

void Canvas::checker(const QRect& box) {
  // The brush tiles from the picture's origin, so the pattern keys on absolute x + y.
  QImage tile(2, 2, QImage::Format_RGB32);
  tile.setPixelColor(0, 0, porteno::qtColour(forms::kLightYellow));
  tile.setPixelColor(1, 1, porteno::qtColour(forms::kLightYellow));
  tile.setPixelColor(1, 0, porteno::qtColour(forms::kWhite));
  tile.setPixelColor(0, 1, porteno::qtColour(forms::kWhite));
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrushOrigin(0, 0);
  p.fillRect(box, QBrush(tile));
}

void Canvas::checker(const Mask& area) {
  Mask even(area.size());
  // Starting at y % 2 visits just the pixels with an even x + y, so this overload lines up with
  // the rectangle one.
  for (int y = 0; y < area.size().height(); ++y)
    for (int x = y % 2; x < area.size().width(); x += 2)
      if (area.at(x, y)) even.set(x, y);
  stamp(even, forms::kLightYellow);
  stamp(area.minus(even), forms::kWhite);
}

void Canvas::stamp(const Mask& area, int colour) {
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Width 0 makes a cosmetic pen, one pixel wide whatever the transformation.
  p.setPen(QPen(porteno::qtColour(colour), 0));
  for (int y = 0; y < area.size().height(); ++y)
    for (int x = 0; x < area.size().width(); ++x)
      if (area.at(x, y)) p.drawPoint(x, y);
}

// Returns the lowest number whose colour matches exactly, or -1 when none does. The position must
// lie inside the picture.
int Canvas::colourAt(int x, int y) const {
  const QRgb rgb = image_.pixel(x, y);
  for (int i = 0; i < 16; ++i)
    if (porteno::qtRgb(i) == rgb) return i;
  return -1;
}

QImage Canvas::indexed() const {
  QImage out(image_.size(), QImage::Format_Indexed8);
  QList<QRgb> palette;
  // Entry i holds display colour i, so the pixel values written below are the colour numbers
  // themselves.
  for (int i = 0; i < 16; ++i) palette.append(porteno::qtRgb(i));
  out.setColorTable(palette);
  for (int y = 0; y < image_.height(); ++y)
    for (int x = 0; x < image_.width(); ++x) {
      const int colour = colourAt(x, y);
      if (colour < 0)
        throw std::runtime_error("pixel " + std::to_string(x) + "," + std::to_string(y) +
                                 " is not a display colour");
      out.setPixel(x, y, static_cast<uint>(colour));
    }
  return out;
}

QFont requireFace(const QString& family, int pixelSize, bool bold, bool antialiased) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
  font.setKerning(false);
  // Faces installed from several foundries come back as "Family [foundry]".
  const QString found = QFontInfo(font).family();
  if (found != family && !found.startsWith(family + QStringLiteral(" [")))
    throw std::runtime_error("face " + family.toStdString() + " is not installed (got " +
                             found.toStdString() + ")");
  return font;
}

namespace {

// Runs the given drawing with a white pen on a transparent image, so that each pixel's alpha is
// its ink coverage, and keeps the pixels of at least 128 out of 255.
template <typename Draw>
Mask inkOf(QSize size, const QFont& font, Draw draw) {
  QImage ink(size, QImage::Format_ARGB32_Premultiplied);
  ink.fill(Qt::transparent);
  {
    // The block ends the painter before the pixels are read.
    QPainter p(&ink);
    p.setFont(font);
    p.setPen(Qt::white);
    draw(p);
  }
  Mask out(size);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      if (qAlpha(ink.pixel(x, y)) >= 128) out.set(x, y);
  return out;
}

}  // namespace

// Needs an advance for each QChar, including the last, whose value is read but moves nothing. Each
// QChar is drawn on its own, so a character must not take two of them.
Mask typeset(QSize size, const QFont& font, const QString& text, QPoint pen,
             const std::vector<int>& advances) {
  return inkOf(size, font, [&](QPainter& p) {
    int x = pen.x();
    for (qsizetype i = 0; i < text.size(); ++i) {
      p.drawText(QPoint(x, pen.y()), QString(text[i]));
      x += advances[static_cast<std::size_t>(i)];
    }
  });
}

Mask typeset(QSize size, const QFont& font, const QString& text, QPoint pen) {
  return inkOf(size, font, [&](QPainter& p) { p.drawText(pen, text); });
}

std::vector<int> fixedPitch(const QString& text, int pitch) {
  return std::vector<int>(static_cast<std::size_t>(text.size()), pitch);
}

// Ink starting at (30, 26) and wanted at (28, 23) moves by -2 and -3. An empty mask stays empty.
Mask placeInk(const Mask& ink, QPoint topLeft) {
  const QRect box = ink.bounds();
  return ink.translated(topLeft.x() - box.left(), topLeft.y() - box.top());
}

Mask centreInk(const Mask& ink, const QRect& room) {
  // The ink's box is centred, not the text's advance width, so side bearings have no influence.
  // Ink larger than the room sticks out, and callers have to check for that.
  const QRect box = ink.bounds();
  return placeInk(ink, QPoint(room.left() + (room.width() - box.width()) / 2,
                              room.top() + (room.height() - box.height()) / 2));
}

}  // namespace painter
