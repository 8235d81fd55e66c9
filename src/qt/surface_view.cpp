// Shows the game's drawing surface and hands presses on it to the game.
#include "qt/surface_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cstring>

#include "game/form1.h"
#include "qt/display_colour.h"

namespace porteno {

QList<QRgb> displayColourTable() {
  QList<QRgb> table;
  for (int colour = 0; colour < static_cast<int>(forms::kDisplayColours.size()); ++colour) table.append(qtRgb(colour));
  return table;
}

SurfaceView::SurfaceView(forms::Surface& surface, QWidget* parent)
    : QWidget(parent), surface_(surface) {
  setAttribute(Qt::WA_StaticContents);
  setAttribute(Qt::WA_OpaquePaintEvent);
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
  for (const forms::PixelRect& dirty : surface_.takeDirtyRects()) {
    for (int y = dirty.top; y <= dirty.bottom; ++y) {
      std::memcpy(image_.scanLine(y) + dirty.left,
                  pixels.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(dirty.left),
                  static_cast<std::size_t>(dirty.width()));
    }
    update(QRect(dirty.left, dirty.top, dirty.width(), dirty.height()));
  }
}

void SurfaceView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Scaled screens get whole pixels, never a blur.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (const QRect& area : event->region()) {
    const QRect inside = area.intersected(image_.rect());
    if (inside != area) painter.fillRect(area, qtColour(surface_.background()));
    painter.drawImage(inside, image_, inside);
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
