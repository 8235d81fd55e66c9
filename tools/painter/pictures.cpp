/*
 * Draws the title, the two gauge marks, the congratulations picture and the icon at fixed pixel
 * positions. Each painter fills a Canvas from the back to the front, so a later call covers an
 * earlier one, and ends with Canvas::indexed, which turns the result into palette numbers. Text is
 * first set as a Mask, in most cases moved to its exact place, then checked by requireWithin and
 * only then stamped. Because the installed fonts decide the glyph shapes, that check throws rather
 * than let a picture come out with its text displaced.
 */
#include "pictures.h"

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/colours.h"
#include "forms/texts.h"
#include "raster.h"

namespace painter {

namespace {

// Both corners are inside the rectangle, so span(0, 0, 329, 0) is 330 pixels wide and 1 high.
QRect span(int left, int top, int right, int bottom) {
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::string describe(const QRect& r) {
  return "x " + std::to_string(r.left()) + ".." + std::to_string(r.right()) + ", y " +
         std::to_string(r.top()) + ".." + std::to_string(r.bottom());
}

// The faces change with the machine; a regenerated picture must still keep its text in place.
void requireWithin(const Mask& ink, const QRect& extent, const char* what) {
  // An empty mask has null bounds and is refused as well, so a text that left no ink cannot pass
  // unnoticed.
  const QRect box = ink.bounds();
  if (box.isNull() || !extent.contains(box))
    throw std::runtime_error(std::string(what) + ": ink " + describe(box) + " outside " + describe(extent));
}

// The text in its colour over its one-pixel outline.
void outlined(Canvas& canvas, const Mask& letters, int colour, int outline) {
  // The dilated mask includes the letters' own pixels, so the outline has to go first or it would
  // cover them.
  canvas.stamp(letters.dilated(), outline);
  canvas.stamp(letters, colour);
}

bool halfWidth(QChar c) { return c.unicode() < 0x80; }

// Sets the nine rule lines from the built-in text table in blue, each checked against its own
// 12-pixel-high strip before it is stamped.
void rules(Canvas& canvas) {
  // The top of each line of the game's rules_1 .. rules_9 texts.
  constexpr std::array<int, 9> tops = {98, 114, 130, 146, 162, 179, 213, 230, 245};
  const forms::TextTable& texts = forms::TextTable::builtIn();
  // Bitmap-like strokes at this size read better than snapped grey.
  const QFont face = requireFace(QStringLiteral("IPAGothic"), 12, false, false);
  for (std::size_t i = 0; i < tops.size(); ++i) {
    const std::string key = "rules_" + std::to_string(i + 1);
    if (!texts.has(key)) throw std::runtime_error("the text table has no " + key);
    const QString text = QString::fromStdString(texts.get(key));
    std::vector<int> advances;
    int width = 0;
    for (const QChar c : text) {
      // ASCII takes half a cell and everything else a full one, so two Japanese characters and
      // three digits make 2 * 12 + 3 * 6 = 42 pixels. The sum is the width the ink is allowed
      // below.
      advances.push_back(halfWidth(c) ? 6 : 12);
      width += advances.back();
    }
    // The pen's y is the baseline: ten rows of the strip lie above it, and the strip ends at
    // tops[i] + 11. This ink is not moved afterwards, so the font's own bearings show.
    const Mask ink = typeset(canvas.size(), face, text, QPoint(20, tops[i] + 10), advances);
    requireWithin(ink, QRect(20, tops[i], width, 12), key.c_str());
    canvas.stamp(ink, forms::kBlue);
  }
}

}  // namespace

QImage titlePicture() {
  // The last column is 329 and the last row 336; the coordinates below are absolute and depend on
  // this size.
  Canvas c(330, 337, forms::kLightGrey);
  // Raised outer edge.
  c.fill(span(0, 0, 329, 0), forms::kWhite);
  c.fill(span(0, 0, 0, 336), forms::kWhite);
  // The dark lines come after the white ones and so own the top right and bottom left corners.
  c.fill(span(0, 336, 329, 336), forms::kDarkGrey);
  c.fill(span(329, 0, 329, 336), forms::kDarkGrey);
  // Sunken edge inside the band.
  c.fill(span(5, 4, 324, 4), forms::kDarkGrey);
  c.fill(span(5, 4, 5, 332), forms::kDarkGrey);
  // In the sunken edge the white lines come last and take the two shared corners.
  c.fill(span(5, 332, 324, 332), forms::kWhite);
  c.fill(span(324, 4, 324, 332), forms::kWhite);
  c.frame(span(6, 5, 323, 331), 1, forms::kBlack);
  c.checker(span(7, 6, 322, 330));

  // Two pixels thick inside 14..314 by 11..82, the frame leaves exactly the 16..312 by 13..80 that
  // the yellow fill takes.
  c.frame(span(14, 11, 314, 82), 2, forms::kDarkGrey);
  c.fill(span(16, 13, 312, 80), forms::kLightYellow);
  {
    const QString text = QStringLiteral("Pazzle game");
    const QFont face = requireFace(QStringLiteral("DejaVu Sans Mono"), 23, true, true);
    // The pen position is only a rough start, which must keep the ink on the canvas; placeInk then
    // puts the ink's corner at (28, 23) whatever bearings the font has.
    const Mask letters =
        placeInk(typeset(c.size(), face, text, QPoint(28, 40), fixedPitch(text, 14)), QPoint(28, 23));
    // The outline reaches one pixel beyond the letters, hence the start at (27, 22). Eleven
    // characters at a pitch of 14 end the extent at x = 181.
    requireWithin(letters.dilated(), span(27, 22, 27 + 11 * 14, 46), "Pazzle game");
    outlined(c, letters, forms::kLightRed, forms::kBlack);
  }
  {
    const QString text = QString::fromUtf8("ポルテノ");
    const QFont face = requireFace(QStringLiteral("IPAGothic"), 24, false, true);
    // Widening comes before placing, so the added column to the right is part of the ink that gets
    // checked.
    const Mask letters = placeInk(
        typeset(c.size(), face, text, QPoint(198, 44), fixedPitch(text, 28)).widened(), QPoint(198, 24));
    requireWithin(letters.dilated(), span(197, 22, 299, 46), "ポルテノ");
    outlined(c, letters, forms::kLightGreen, forms::kBlue);
  }
  {
    const QFont face = requireFace(QStringLiteral("Nimbus Sans"), 20, true, true);
    // This text uses the face's own advances, so its width is known only after it is set. Centring
    // does not make it fit, which is why the check follows.
    const Mask letters = centreInk(typeset(c.size(), face, QStringLiteral("for Windows"), QPoint(106, 69)),
                                   span(106, 55, 230, 69));
    requireWithin(letters, span(106, 55, 230, 69), "for Windows");
    c.stamp(letters, forms::kBlue);
  }
  rules(c);

  c.frame(span(21, 296, 309, 329), 2, forms::kLightRed);
  c.fill(span(23, 298, 307, 327), forms::kLightGrey);
  {
    const QString text = QStringLiteral("Click  this  message");
    // Narrowed so the letters keep clear of each other at this pitch.
    QFont face = requireFace(QStringLiteral("Noto Sans Mono"), 15, true, false);
    face.setStretch(75);
    const Mask letters =
        placeInk(typeset(c.size(), face, text, QPoint(81, 316), fixedPitch(text, 9)), QPoint(81, 305));
    requireWithin(letters, span(81, 305, 256, 319), "Click  this  message");
    c.stamp(letters, forms::kRed);
  }
  return c.indexed();
}

namespace {

// The extent is the room for word and outline together. Centring inside it less one pixel on each
// side leaves the outline space: for "Over", 8..36 by 1..12 shrinks to 9..35 by 2..11.
QImage gaugeMark(const char* word, const QRect& extent, int colour, int outline) {
  Canvas c(48, 16, forms::kDarkGrey);
  const QFont face = requireFace(QStringLiteral("Nimbus Sans Narrow"), 14, true, false);
  // Centred in the room the outline leaves.
  const Mask letters = centreInk(typeset(c.size(), face, QString::fromLatin1(word), QPoint(4, 13)),
                                 extent.adjusted(1, 1, -1, -1));
  requireWithin(letters.dilated(), extent, word);
  outlined(c, letters, colour, outline);
  return c.indexed();
}

}  // namespace

QImage overMark() { return gaugeMark("Over", span(8, 1, 36, 12), forms::kLightYellow, forms::kLightRed); }

QImage underMark() { return gaugeMark("Under", span(3, 3, 38, 14), forms::kLightBlue, forms::kLightGreen); }

namespace {

// A one-pixel curve along the cubic Bezier `control` (in any units), stretched to fill `box`.
Mask arch(QSize size, const QRect& box, const std::array<QPointF, 4>& control) {
  std::vector<QPointF> samples;
  // So many samples that neighbouring ones fall on the same or a touching pixel in boxes as small
  // as the eyes; fewer could leave gaps.
  constexpr int kSteps = 4000;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps;
    const double u = 1.0 - t;
    samples.push_back(u * u * u * control[0] + 3 * u * u * t * control[1] + 3 * u * t * t * control[2] +
                      t * t * t * control[3]);
  }
  // The limits come from the samples, because a Bezier curve generally does not reach its inner
  // control points. The curve must extend in both directions, since both differences are divisors
  // below.
  double minX = samples[0].x(), maxX = minX, minY = samples[0].y(), maxY = minY;
  for (const QPointF& s : samples) {
    minX = std::min(minX, s.x());
    maxX = std::max(maxX, s.x());
    minY = std::min(minY, s.y());
    maxY = std::max(maxY, s.y());
  }
  std::vector<QPoint> path;
  for (const QPointF& s : samples) {
    // The extremes land on the box's first and last pixels: with x 61..107 the width is 47, and
    // the offset runs from 0 to 46.
    const QPoint p(
        box.left() + static_cast<int>(std::lround((s.x() - minX) / (maxX - minX) * (box.width() - 1))),
        box.top() + static_cast<int>(std::lround((s.y() - minY) / (maxY - minY) * (box.height() - 1))));
    if (path.empty() || path.back() != p) path.push_back(p);
  }
  // Drop the inner pixel of every L-shaped step so the stroke stays one pixel thin.
  std::vector<QPoint> thin;
  // In (0,0), (1,0), (1,1) the middle pixel goes, because (1,1) already touches (0,0) diagonally.
  // The test uses the last pixel kept, not the previous one on the path, so repeated drops cannot
  // open a gap. Both ends of the path stay.
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (!thin.empty() && i + 1 < path.size()) {
      const QPoint next = path[i + 1];
      if (std::abs(next.x() - thin.back().x()) <= 1 && std::abs(next.y() - thin.back().y()) <= 1) continue;
    }
    thin.push_back(path[i]);
  }
  Mask out(size);
  for (const QPoint& p : thin) out.set(p.x(), p.y());
  return out;
}

// '#' marks a dot, anything else leaves the face showing.
Mask pattern(QSize size, QPoint topLeft, const std::vector<const char*>& rows) {
  Mask out(size);
  // Rows are read up to their terminating zero and may differ in length.
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; rows[y][x] != '\0'; ++x)
      if (rows[y][x] == '#') out.set(topLeft.x() + static_cast<int>(x), topLeft.y() + static_cast<int>(y));
  return out;
}

}  // namespace

QImage congratulationsPicture() {
  Canvas c(260, 134, forms::kLightGreen);
  {
    const QString text = QString::fromUtf8("おめでとうございます");
    const QFont face = requireFace(QStringLiteral("IPAGothic"), 20, false, true);
    const Mask letters = placeInk(
        typeset(c.size(), face, text, QPoint(29, 27), fixedPitch(text, 21)).widened(), QPoint(29, 11));
    requireWithin(letters, span(29, 11, 234, 28), "おめでとうございます");
    c.stamp(letters, forms::kRed);
  }

  const Mask face = ellipseArea(c.size(), span(6, 33, 248, 111));
  c.checker(face);
  // The edge is part of the face's area, so it has to follow the checker or it would be painted
  // over.
  c.stamp(face.edge(), forms::kBlack);

  // Closed eyes, each with its long leg towards the nose.
  const Mask leftEye = arch(c.size(), span(61, 45, 107, 64),
                            {QPointF(0, 0.55), QPointF(0.05, -0.25), QPointF(0.45, -0.3), QPointF(1, 1)});
  // The left eye's control points with x replaced by 1 - x, in a slightly smaller box, 42 by 18
  // instead of 47 by 20.
  const Mask rightEye = arch(c.size(), span(149, 47, 190, 64),
                             {QPointF(1, 0.55), QPointF(0.95, -0.25), QPointF(0.55, -0.3), QPointF(0, 1)});
  c.stamp(leftEye, forms::kBlack);
  c.stamp(rightEye, forms::kBlack);

  // Blush: red dots on the yellow half of the face's pattern, so the cheeks read pink.
  c.stamp(
      pattern(c.size(), QPoint(75, 80),
              {"...#.#...", "..#.#.#..", ".#.#.#.#.", "#.#.#.#.#", ".#.#.#.#.", "..#.#.#..", "...#.#..."}),
      forms::kLightRed);
  // The corner has to suit the dots: the first one is at (167, 81), whose sum 248 is even and
  // therefore yellow. A shift by one pixel along one axis would put the red on the white half.
  c.stamp(pattern(c.size(), QPoint(164, 81),
                  {"...#.#..", "..#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "..#.#.#.", "...#.#.."}),
          forms::kLightRed);

  const Mask mouth = ellipseArea(c.size(), span(119, 72, 140, 104));
  const Mask lips = mouth.edge();
  // Taking the lips out first lets the three bands below fill the mouth without touching its
  // border: white down to row 76, black on 77 and light red from 78.
  const Mask inside = mouth.minus(lips);
  c.stamp(inside.within(span(0, 0, 259, 76)), forms::kWhite);
  c.stamp(inside.within(span(0, 78, 259, 133)), forms::kLightRed);
  c.stamp(inside.within(span(0, 77, 259, 77)), forms::kBlack);
  c.stamp(lips, forms::kBlack);
  return c.indexed();
}

QImage icon() {
  Canvas c(32, 32, forms::kBlack);
  struct Block {
    QRect box;
    int face;
  };
  // One-pixel gaps between the boxes let the black ground show as grid lines. The layout has
  // exactly 16 columns and 16 rows that differ from a neighbour or lie on the border, which is as
  // many as iconAt can keep at size 16. One more distinct line would make it throw there.
  const std::array<Block, 6> blocks = {{
      {span(1, 1, 22, 21), forms::kLightRed},
      {span(24, 1, 30, 11), forms::kLightYellow},
      {span(24, 13, 30, 21), forms::kLightGreen},
      {span(1, 23, 8, 30), forms::kLightMagenta},
      {span(10, 23, 22, 30), forms::kLightCyan},
      {span(24, 23, 30, 30), forms::kLightBlue},
  }};
  for (const Block& b : blocks) {
    c.fill(b.box, b.face);
    c.fill(span(b.box.left(), b.box.top(), b.box.right(), b.box.top()), forms::kWhite);
    c.fill(span(b.box.left(), b.box.top(), b.box.left(), b.box.bottom()), forms::kWhite);
    // The dark form of a face colour is eight numbers below it.
    const int shade = b.face - 8;
    // Drawn after the white edges, the shade takes the bottom left and top right corners of each
    // block.
    c.fill(span(b.box.left(), b.box.bottom(), b.box.right(), b.box.bottom()), shade);
    c.fill(span(b.box.right(), b.box.top(), b.box.right(), b.box.bottom()), shade);
  }
  return c.indexed();
}

}  // namespace painter
