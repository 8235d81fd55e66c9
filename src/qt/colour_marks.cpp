// Black-and-white symbols that tell the six colours apart without colour.
#include "qt/colour_marks.h"

#include <QPainter>
#include <QPolygon>

#include <array>
#include <cmath>

#include "game/form1.h"

namespace porteno {

namespace {

// Room for a mark and a pixel of face around it inside the outlines.
constexpr int kBlockRoom = kMarkSize + 6;

QPolygon shifted(std::initializer_list<QPoint> points, QPoint by) {
  QPolygon polygon;
  for (const QPoint& p : points) polygon << p + by;
  return polygon;
}

// Ten corners 36 degrees apart, alternating between radius 5.4 and 2.3. The first angle is -90
// degrees, which points up because y grows downwards: i = 0 gives (0, -5) and i = 2 gives (5, -2).
// Rounding keeps each corner within 5 pixels of the centre, so the star fits kMarkSize.
QPolygon star(QPoint centre) {
  QPolygon polygon;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? 5.4 : 2.3;
    const double angle = -M_PI / 2 + i * M_PI / 5;
    polygon << centre + QPoint(static_cast<int>(std::lround(radius * std::cos(angle))),
                               static_cast<int>(std::lround(radius * std::sin(angle))));
  }
  return polygon;
}

// A block's edges in whole pixels: left, top, right, bottom.
std::array<int, 4> pixelEdges(const game::Block& b) {
  // The casts drop any fraction, so marksFor() and cuesFor() measure a block on the same whole
  // pixels.
  return {static_cast<int>(b.left), static_cast<int>(b.top), static_cast<int>(b.right),
          static_cast<int>(b.bottom)};
}

}  // namespace

void drawMark(QPainter& painter, int colourIndex, QPoint c) {
  painter.save();
  // Without this, smoothed edges would bring in greys and blur shapes only 11 pixels across.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  switch (colourIndex) {
    case 0:
      // A one-pixel outline reaches one pixel beyond the rectangle's size, so 10 gives the full 11
      // pixels of kMarkSize.
      painter.drawEllipse(QRect(c.x() - 5, c.y() - 5, 10, 10));
      break;
    case 1:
      painter.drawPolygon(shifted({{0, -5}, {5, 4}, {-5, 4}}, c));
      break;
    case 2:
      painter.drawRect(QRect(c.x() - 4, c.y() - 4, 8, 8));
      break;
    case 3:
      painter.drawPolygon(shifted({{0, -5}, {5, 0}, {0, 5}, {-5, 0}}, c));
      break;
    case 4:
      // A diagonal cross, so it is never taken for the keyboard's crosshair.
      painter.drawPolygon(shifted({{-5, -3},
                                   {-3, -5},
                                   {0, -2},
                                   {3, -5},
                                   {5, -3},
                                   {2, 0},
                                   {5, 3},
                                   {3, 5},
                                   {0, 2},
                                   {-3, 5},
                                   {-5, 3},
                                   {-2, 0}},
                                  c));
      break;
    default:
      painter.drawPolygon(star(c));
      break;
  }
  painter.restore();
}

// Lists blocks, then swatches, then bars, in a fixed order, because ColourMarks::refresh()
// compares the new list with the old one position by position. Block slots count from 1, swatches
// and bars from 0.
std::vector<Mark> marksFor(const game::Form1& form) {
  std::vector<Mark> marks;
  const int last = form.BlocksInUse();
  for (int slot = 1; slot <= last; ++slot) {
    const game::Block& b = form.BlockTable(slot);
    const auto [left, top, right, bottom] = pixelEdges(b);
    // kBlockRoom is 17: a block of 17 by 17 gets a mark, one of 16 by 40 does not and is left to
    // the dots of cuesFor().
    if (right - left < kBlockRoom || bottom - top < kBlockRoom) continue;
    const int colour = static_cast<int>(b.colour);
    if (colour < 0 || colour > 5) continue;
    marks.push_back({Mark::Where::Block, slot, colour, QPoint((left + right) / 2, (top + bottom) / 2)});
  }
  for (int i = 0; i < 6; ++i) {
    const forms::Shape& swatch = form.Shape1[static_cast<std::size_t>(i)];
    if (!swatch.visible()) continue;
    // Centred on the square part, so the mark stays put when the swatch sticks out.
    const int right = swatch.left() + swatch.width();
    // Measured from the right edge: left 100, width 20 and left 90, width 30 both end at 120, and
    // with height 20 both put the centre at x = 109.
    marks.push_back({Mark::Where::Swatch, i, i,
                     QPoint(right - swatch.height() / 2 - 1, swatch.top() + swatch.height() / 2)});
  }
  if (form.blockCount > 0) {
    using game::kGauge;
    const int x0 = static_cast<int>(form.boardRight) + kGauge.barLeft + kGauge.barWidth / 2;
    // On each bar's foot: half a mark and two pixels up from the base, where even the lowest bar shows.
    const int y = static_cast<int>(form.boardBottom) - kGauge.barBase - (kMarkSize / 2 + 2);
    // The bars share one height for their marks, and each mark lies barPitch to the right of the
    // one before.
    for (int k = 0; k < 6; ++k)
      marks.push_back({Mark::Where::Gauge, k, k, QPoint(x0 + kGauge.barPitch * k, y)});
  }
  return marks;
}

std::vector<Cue> cuesFor(const game::Form1& form) {
  std::vector<Cue> cues;
  const int last = form.BlocksInUse();
  for (int slot = 1; slot <= last; ++slot) {
    const game::Block& b = form.BlockTable(slot);
    const auto [left, top, right, bottom] = pixelEdges(b);
    const int colour = static_cast<int>(b.colour);
    if (colour < 0 || colour > 5) continue;
    // The blocks a mark fits on have one already; inside the outlines at least three pixels either way.
    if (right - left >= kBlockRoom && bottom - top >= kBlockRoom) continue;
    // With edges 10 and 14 the inside runs from 11 to 13, just the three pixels that the white
    // lane of drawCue() needs.
    if (right - left < 4 || bottom - top < 4) continue;
    cues.push_back(
        {Cue::Kind::Dots, slot, QRect(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1)), colour + 1});
  }
  for (int k = 0; k < 6; ++k) {
    const forms::Label& figure = form.Label1[static_cast<std::size_t>(k)];
    if (!game::Form1::FigureInBand(figure)) continue;
    // The 8 by 7 box is exactly what the strokes in drawCue() cover, set halfway down the figure.
    cues.push_back(
        {Cue::Kind::Tick, k, QRect(figure.left() + 3, figure.top() + figure.height() / 2 - 3, 8, 7), 0});
  }
  if (form.blockCount > 0) {
    using game::kGauge;
    const int left = static_cast<int>(form.boardRight) + kGauge.left;
    const int y =
        static_cast<int>(form.boardBottom) - kGauge.scaleBottom - kGauge.scaleStep * (kGauge.scaleLines / 2);
    // The area is only one pixel high, while the arrowheads reach two rows above and below it; the
    // margin in ColourMarks::refresh() allows for that.
    cues.push_back({Cue::Kind::GoalLine, 0, QRect(left, y, kGauge.width, 1), 0});
  }
  return cues;
}

void drawCue(QPainter& painter, const Cue& cue) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QRect& a = cue.area;
  switch (cue.kind) {
    case Cue::Kind::Dots: {
      // Along the long side's middle: a white lane, black dots two pixels
      // apart, a gap of five between groups.
      const bool across = a.width() >= a.height();
      const int length = across ? a.width() : a.height();
      // Dots with a blank pixel between them: three dots take five pixels.
      const int groupLength = 2 * cue.count - 1;
      const int middle = across ? a.center().y() : a.center().x();
      // Only whole groups are drawn, with a pixel of lane at either end. For three dots on a
      // length of 20, groups start at 1 and 11, and 21 no longer fits. Six dots need a length of
      // at least 13; a shorter side gets none.
      for (int start = 1; start + groupLength <= length - 1; start += groupLength + 5) {
        const QRect lane = across ? QRect(a.left() + start - 1, middle - 1, groupLength + 2, 3)
                                  : QRect(middle - 1, a.top() + start - 1, 3, groupLength + 2);
        painter.fillRect(lane.intersected(a), Qt::white);
        for (int d = 0; d < cue.count; ++d) {
          const QPoint dot =
              across ? QPoint(a.left() + start + 2 * d, middle) : QPoint(middle, a.top() + start + 2 * d);
          painter.fillRect(QRect(dot, QSize(1, 1)), Qt::black);
        }
      }
      break;
    }
    case Cue::Kind::Tick: {
      // A check mark two pixels thick.
      painter.setPen(QPen(Qt::black, 1));
      const QPoint o = a.topLeft();
      // The second pass repeats both strokes one pixel lower, which makes the tick two pixels
      // thick.
      for (int t = 0; t < 2; ++t) {
        painter.drawLine(o + QPoint(0, 3 + t), o + QPoint(2, 5 + t));
        painter.drawLine(o + QPoint(2, 5 + t), o + QPoint(7, t));
      }
      break;
    }
    case Cue::Kind::GoalLine: {
      // Arrowheads at both ends of the line, beside the bars, pointing along it.
      const int y = a.top();
      for (int step = 0; step < 3; ++step) {
        // The columns are 5, 3 and 1 pixels high, counted inwards from each end, so the two
        // arrowheads point at each other.
        const QRect column(0, y - 2 + step, 1, 5 - 2 * step);
        painter.fillRect(column.translated(a.left() + step, 0), Qt::black);
        painter.fillRect(column.translated(a.right() - step, 0), Qt::black);
      }
      break;
    }
  }
  painter.restore();
}

// Lies over the whole view as its child and starts hidden, in step with on_ being false. It keeps
// a reference to the form, which must outlive it.
ColourMarks::ColourMarks(const game::Form1& form, QWidget* view) : QWidget(view), form_(form) {
  setObjectName(QStringLiteral("colourMarks"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(view->rect());
  hide();
}

// on_ must be set before refresh(), which does nothing while the marks are off. Switching on thus
// brings the lists and the geometry up to date before the widget shows.
void ColourMarks::setOn(bool on) {
  on_ = on;
  refresh();
  setVisible(on_);
}

// While the marks are off this only remembers the choice; the next setOn(true) builds the cues.
void ColourMarks::setCuesOn(bool on) {
  cuesOn_ = on;
  refresh();
}

void ColourMarks::refresh() {
  if (!on_) return;
  std::vector<Mark> now = marksFor(form_);
  // Done before the early return below, so a resized view is followed even when no mark has
  // changed.
  if (parentWidget() && geometry() != parentWidget()->rect()) setGeometry(parentWidget()->rect());
  const auto same = [](const Mark& a, const Mark& b) {
    return a.where == b.where && a.index == b.index && a.colour == b.colour && a.centre == b.centre;
  };
  std::vector<Cue> cues = cuesOn_ ? cuesFor(form_) : std::vector<Cue>();
  // Given both ends of both lists, std::equal also tells lists of different length apart.
  if (std::equal(now.begin(), now.end(), marks_.begin(), marks_.end(), same) && cues == cues_) return;
  // Repaint where a mark or cue went away and where one arrived.
  QRegion dirty;
  // The 11 pixels of a mark and one more on every side.
  const auto box = [](const Mark& m) { return QRect(m.centre - QPoint(6, 6), QSize(13, 13)); };
  for (const Mark& m : marks_) dirty += box(m);
  for (const Mark& m : now) dirty += box(m);
  const auto cueBox = [](const Cue& c) { return c.area.adjusted(-3, -3, 3, 3); };
  for (const Cue& c : cues_) dirty += cueBox(c);
  for (const Cue& c : cues) dirty += cueBox(c);
  // The old lists are replaced only after their boxes are in the dirty region; otherwise marks
  // that went away would stay on the screen.
  marks_ = std::move(now);
  cues_ = std::move(cues);
  update(dirty);
}

// Draws from the stored lists and not from the form, so what is painted matches what refresh()
// last compared.
void ColourMarks::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  for (const Cue& c : cues_) drawCue(painter, c);
  for (const Mark& m : marks_) drawMark(painter, m.colour, m.centre);
}

}  // namespace porteno
