// Shows the game's drawing surface and hands presses on it to the game.
#include "qt/surface_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "forms/colours.h"
#include "game/form1.h"
#include "qt/display_colour.h"
#include "qt/index_rows.h"

namespace porteno {

namespace {

// Where two rows known to differ first and last do, eight bytes at a step.
std::size_t firstDifference(const uchar* a, const uchar* b, std::size_t width) {
  // Both rows must differ somewhere in `width` bytes: the byte loop has no bound of its own and
  // stops only at a difference. With width 20 and the first difference at 13, the word at 0
  // matches, the word at 8 does not, and single steps go from 8 to 13.
  std::size_t x = 0;
  for (std::uint64_t u = 0, v = 0; x + 8 <= width; x += 8) {
    // Copied by memcpy because a row starts at any `left`, so the address need not be aligned for
    // a 64-bit read.
    std::memcpy(&u, a + x, 8);
    std::memcpy(&v, b + x, 8);
    if (u != v) break;
  }
  while (a[x] == b[x]) ++x;
  return x;
}

std::size_t lastDifference(const uchar* a, const uchar* b, std::size_t width) {
  // `end` is one past the bytes not yet proved equal. With width 20 and the last difference at 5,
  // the words at 12 and 4 are compared, the second differs, and the byte loop walks down from 11
  // to 5.
  std::size_t end = width;
  for (std::uint64_t u = 0, v = 0; end >= 8; end -= 8) {
    std::memcpy(&u, a + end - 8, 8);
    std::memcpy(&v, b + end - 8, 8);
    if (u != v) break;
  }
  std::size_t x = end - 1;
  while (a[x] == b[x]) --x;
  return x;
}

}  // namespace

QList<QRgb> displayColourTable() {
  // Appended in index order, so a surface byte serves directly as the index into the table.
  QList<QRgb> table;
  for (int colour = 0; colour < static_cast<int>(forms::kDisplayColours.size()); ++colour)
    table.append(qtRgb(colour));
  return table;
}

SurfaceView::SurfaceView(forms::Surface& surface, QWidget* parent) : QWidget(parent), surface_(surface) {
  setAttribute(Qt::WA_StaticContents);
  // Qt no longer clears the background before a paint, so paintEvent must cover every pixel it is
  // asked for.
  setAttribute(Qt::WA_OpaquePaintEvent);
  const QList<QRgb> table = displayColourTable();
  for (std::size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = table[static_cast<qsizetype>(i)];
  // Gives the view an image before the first paint can arrive.
  sync();
}

void SurfaceView::sync() {
  if (image_.width() != surface_.width() || image_.height() != surface_.height()) {
    // A new QImage holds undefined pixels; the fill gives the comparison below a known start.
    image_ = QImage(surface_.width(), surface_.height(), QImage::Format_Indexed8);
    image_.setColorTable(displayColourTable());
    image_.fill(surface_.background());
  }
  // The surface clips every write, so each dirty rectangle lies inside it.
  // The game redraws more than it changes (the whole gauge after every cut):
  // only the pixels that differ from what is shown are copied and repainted.
  const auto& pixels = surface_.pixels();
  const std::size_t stride = static_cast<std::size_t>(surface_.width());
  const std::vector<forms::PixelRect> dirtyRects = surface_.takeDirtyRects();
  if (!dirtyRects.empty()) {
    uchar* const bits = image_.bits();
    // QImage pads each line to a multiple of four bytes, so its step can exceed the surface's: at
    // width 10, 12 against 10.
    const auto line = static_cast<std::size_t>(image_.bytesPerLine());
    for (const forms::PixelRect& dirty : dirtyRects) {
      const auto left = static_cast<std::size_t>(dirty.left);
      const auto width = static_cast<std::size_t>(dirty.width());
      // The changed pixels' bounds; no row has changed while changedTop < 0.
      std::size_t changedLeft = width;
      std::size_t changedRight = 0;
      int changedTop = -1;
      int changedBottom = -1;
      for (int y = dirty.top; y <= dirty.bottom; ++y) {
        const auto row = static_cast<std::size_t>(y);
        uchar* const shown = bits + row * line + left;
        const uchar* const drawn = pixels.data() + row * stride + left;
        // Skipping equal rows also ensures the difference that the two searches below rely on.
        if (std::memcmp(shown, drawn, width) == 0) continue;
        const std::size_t first = firstDifference(shown, drawn, width);
        const std::size_t last = lastDifference(shown, drawn, width);
        std::memcpy(shown + first, drawn + first, last - first + 1);
        changedLeft = std::min(changedLeft, first);
        changedRight = std::max(changedRight, last);
        if (changedTop < 0) changedTop = y;
        changedBottom = y;
      }
      // One box covers all changed rows: changes at 3 to 4 in row 5 and 10 to 12 in row 9 repaint
      // 10 by 5 pixels from (left + 3, 5).
      if (changedTop >= 0) {
        update(static_cast<int>(left + changedLeft), changedTop,
               static_cast<int>(changedRight - changedLeft + 1), changedBottom - changedTop + 1);
      }
    }
  }
}

void SurfaceView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Scaled screens get whole pixels, never a blur.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (const QRect& area : event->region()) {
    const QRect inside = area.intersected(image_.rect());
    // Where the view reaches past the image, the whole area gets the background first and the
    // pixels go over it.
    if (inside != area) painter.fillRect(area, qtColour(surface_.background()));
    paintPixels(painter, inside);
  }
}

void SurfaceView::paintPixels(QPainter& painter, const QRect& area) {
  // Also keeps the division by the width below from meeting zero.
  if (area.isEmpty()) return;
  // A narrow area takes more rows per blit: each blit costs more than its pixels.
  const int bandRows = std::clamp(kBandPixels / area.width(), 1, area.height());
  const int left = area.left();
  const int width = area.width();
  const uchar* const source = image_.constBits();
  const auto sourceLine = static_cast<std::size_t>(image_.bytesPerLine());
  // At width 400 a band has 16384 / 400 = 40 rows, so an area 100 rows high goes out as 40, 40 and
  // 20.
  const auto bandSize = static_cast<std::size_t>(bandRows) * static_cast<std::size_t>(width);
  // Only ever grows, so later paints of the same or smaller size allocate nothing.
  if (band_.size() < bandSize) band_.resize(bandSize);
  QRgb* const target = band_.data();
  for (int top = area.top(); top <= area.bottom(); top += bandRows) {
    const int rows = std::min(bandRows, area.bottom() + 1 - top);
    convertIndexRows(source + static_cast<std::size_t>(top) * sourceLine + static_cast<std::size_t>(left),
                     sourceLine, target, static_cast<std::size_t>(width), width, rows, rgb_);
    // This image borrows band_'s memory without copying it, and the next turn of the loop
    // overwrites those rows.
    const QImage band(reinterpret_cast<const uchar*>(target), width, rows,
                      static_cast<qsizetype>(width) * static_cast<qsizetype>(sizeof(QRgb)),
                      QImage::Format_RGB32);
    painter.drawImage(QPoint(left, top), band);
  }
}

void SurfaceView::mousePressEvent(QMouseEvent* event) {
  // Stays 0 for any other button, which is accepted below but not passed on.
  int button = 0;
  switch (event->button()) {
    case Qt::LeftButton:
      button = game::kLeftButton;
      break;
    case Qt::RightButton:
      button = game::kRightButton;
      break;
    case Qt::MiddleButton:
      button = game::kMiddleButton;
      break;
    default:
      break;
  }
  // A bit mask: Shift with Control gives 3.
  int shift = 0;
  if (event->modifiers() & Qt::ShiftModifier) shift |= 1;
  if (event->modifiers() & Qt::ControlModifier) shift |= 2;
  if (event->modifiers() & Qt::AltModifier) shift |= 4;
  event->accept();
  if (button != 0 && pressed) pressed(button, shift, event->position().x(), event->position().y());
}

// Nothing above the board wants these: taken here, they go no further.
void SurfaceView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void SurfaceView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void SurfaceView::resizeEvent(QResizeEvent* event) {
  // The image keeps its size here; sync() follows the surface's size later, and until then
  // paintEvent fills whatever lies outside the image.
  QWidget::resizeEvent(event);
  if (resized) resized(width(), height());
}

}  // namespace porteno
