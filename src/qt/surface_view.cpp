// Shows the game's drawing surface and hands presses on it to the game.
#include "qt/surface_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <vector>

#include "forms/colours.h"
#include "game/form1.h"
#include "qt/controls.h"
#include "qt/display_colour.h"
#include "qt/font_pages.h"

namespace porteno {

namespace {

// Rows converted per blit: small enough to stay in the cache, large enough
// that a full repaint takes a few dozen blits.
constexpr int kBandRows = 32;

}  // namespace

QList<QRgb> displayColourTable() {
  QList<QRgb> table;
  for (int colour = 0; colour < static_cast<int>(forms::kDisplayColours.size()); ++colour)
    table.append(qtRgb(colour));
  return table;
}

SurfaceView::SurfaceView(forms::Surface& surface, QWidget* parent) : QWidget(parent), surface_(surface) {
  setAttribute(Qt::WA_StaticContents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Colour numbers past the sixteen wrap, as every display colour does.
  const QList<QRgb> table = displayColourTable();
  for (std::size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = table[static_cast<qsizetype>(i % 16)];
  sync();
}

void SurfaceView::sync() {
  if (image_.width() != surface_.width() || image_.height() != surface_.height()) {
    image_ = QImage(surface_.width(), surface_.height(), QImage::Format_Indexed8);
    image_.setColorTable(displayColourTable());
    image_.fill(surface_.background());
  }
  // The surface clips every write, so each dirty rectangle lies inside it.
  const auto& pixels = surface_.pixels();
  const std::size_t stride = static_cast<std::size_t>(surface_.width());
  const std::vector<forms::PixelRect> dirtyRects = surface_.takeDirtyRects();
  if (!dirtyRects.empty()) {
    uchar* const bits = image_.bits();
    const auto line = static_cast<std::size_t>(image_.bytesPerLine());
    for (const forms::PixelRect& dirty : dirtyRects) {
      const auto left = static_cast<std::size_t>(dirty.left);
      for (int y = dirty.top; y <= dirty.bottom; ++y) {
        const auto row = static_cast<std::size_t>(y);
        std::memcpy(bits + row * line + left, pixels.data() + row * stride + left,
                    static_cast<std::size_t>(dirty.width()));
      }
      update(QRect(dirty.left, dirty.top, dirty.width(), dirty.height()));
    }
  }
  // The handler is done: the swatches show where it left them.
  ShapeWidget::settleAll();
}

void SurfaceView::paintEvent(QPaintEvent* event) {
  if (!painted_) {
    painted_ = true;
    // Posted, so that it runs once the whole first frame, menus and labels
    // included, has been drawn.
    QTimer::singleShot(0, this, [] { releaseFontFilePages(); });
  }
  QPainter painter(this);
  // Scaled screens get whole pixels, never a blur.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (const QRect& area : event->region()) {
    const QRect inside = area.intersected(image_.rect());
    if (inside != area) painter.fillRect(area, qtColour(surface_.background()));
    paintPixels(painter, inside);
  }
}

void SurfaceView::paintPixels(QPainter& painter, const QRect& area) {
  if (area.isEmpty()) return;
  if (band_.width() < image_.width()) band_ = QImage(image_.width(), kBandRows, QImage::Format_RGB32);
  // Locals, so that the stores into the band cannot alias what the loop reads.
  const QRgb* const rgb = rgb_.data();
  const int left = area.left();
  const int width = area.width();
  const uchar* const source = image_.constBits();
  const auto sourceLine = static_cast<std::size_t>(image_.bytesPerLine());
  uchar* const target = band_.bits();
  const auto targetLine = static_cast<std::size_t>(band_.bytesPerLine());
  for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
    const int rows = std::min(kBandRows, area.bottom() + 1 - top);
    for (int row = 0; row < rows; ++row) {
      const uchar* from =
          source + static_cast<std::size_t>(top + row) * sourceLine + static_cast<std::size_t>(left);
      QRgb* to = reinterpret_cast<QRgb*>(target + static_cast<std::size_t>(row) * targetLine);
      int x = 0;
      for (; x + 4 <= width; x += 4) {
        to[x] = rgb[from[x]];
        to[x + 1] = rgb[from[x + 1]];
        to[x + 2] = rgb[from[x + 2]];
        to[x + 3] = rgb[from[x + 3]];
      }
      for (; x < width; ++x) to[x] = rgb[from[x]];
    }
    painter.drawImage(QRect(left, top, width, rows), band_, QRect(0, 0, width, rows));
  }
}

void SurfaceView::mousePressEvent(QMouseEvent* event) {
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
  int shift = 0;
  if (event->modifiers() & Qt::ShiftModifier) shift |= 1;
  if (event->modifiers() & Qt::ControlModifier) shift |= 2;
  if (event->modifiers() & Qt::AltModifier) shift |= 4;
  event->accept();
  if (button != 0 && pressed) pressed(button, shift, event->position().x(), event->position().y());
}

void SurfaceView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (resized) resized(width(), height());
}

}  // namespace porteno
