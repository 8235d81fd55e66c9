// Shows the game's drawing surface and hands presses on it to the game.
#include "qt/surface_view.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "forms/colours.h"
#include "game/form1.h"
#include "qt/controls.h"
#include "qt/display_colour.h"
#include "qt/font_pages.h"
#include "qt/index_rows.h"

namespace porteno {

namespace {

// Whether the two rectangles together are a rectangle: one holds the other,
// or they share a side's whole span and meet or overlap across it.
bool joinsExactly(const QRect& a, const QRect& b) {
  if (a.contains(b) || b.contains(a)) return true;
  if (a.left() == b.left() && a.right() == b.right())
    return a.top() <= b.bottom() + 1 && b.top() <= a.bottom() + 1;
  if (a.top() == b.top() && a.bottom() == b.bottom())
    return a.left() <= b.right() + 1 && b.left() <= a.right() + 1;
  return false;
}

// Where two rows known to differ first and last do, eight bytes at a step.
std::size_t firstDifference(const uchar* a, const uchar* b, std::size_t width) {
  std::size_t x = 0;
  for (std::uint64_t u = 0, v = 0; x + 8 <= width; x += 8) {
    std::memcpy(&u, a + x, 8);
    std::memcpy(&v, b + x, 8);
    if (u != v) break;
  }
  while (a[x] == b[x]) ++x;
  return x;
}

std::size_t lastDifference(const uchar* a, const uchar* b, std::size_t width) {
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
  QList<QRgb> table;
  for (int colour = 0; colour < static_cast<int>(forms::kDisplayColours.size()); ++colour)
    table.append(qtRgb(colour));
  return table;
}

SurfaceView::SurfaceView(forms::Surface& surface, QWidget* parent) : QWidget(parent), surface_(surface) {
  setAttribute(Qt::WA_StaticContents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  const QList<QRgb> table = displayColourTable();
  for (std::size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = table[static_cast<qsizetype>(i)];
  sync();
}

void SurfaceView::sync() {
  if (image_.width() != surface_.width() || image_.height() != surface_.height()) {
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
        if (std::memcmp(shown, drawn, width) == 0) continue;
        const std::size_t first = firstDifference(shown, drawn, width);
        const std::size_t last = lastDifference(shown, drawn, width);
        std::memcpy(shown + first, drawn + first, last - first + 1);
        changedLeft = std::min(changedLeft, first);
        changedRight = std::max(changedRight, last);
        if (changedTop < 0) changedTop = y;
        changedBottom = y;
      }
      if (changedTop >= 0) {
        invalidate(QRect(static_cast<int>(left + changedLeft), changedTop,
                         static_cast<int>(changedRight - changedLeft + 1), changedBottom - changedTop + 1));
      }
    }
  }
  // The handler is done: the swatches show where it left them.
  ShapeWidget::settleAll();
  flushInvalid();
}

void SurfaceView::invalidate(const QRect& area) {
  if (area.isEmpty()) return;
  // A change drawn twice, or next to another of the same span, is asked
  // for once: each request costs Qt more than the pixels in it.
  QRect joined = area;
  for (auto it = invalid_.begin(); it != invalid_.end();) {
    if (joinsExactly(*it, joined)) {
      joined |= *it;
      invalid_.erase(it);
      it = invalid_.begin();
    } else {
      ++it;
    }
  }
  invalid_.push_back(joined);
  if (!flushPosted_) {
    flushPosted_ = true;
    // For a change outside any event the game handles.
    QMetaObject::invokeMethod(this, &SurfaceView::flushInvalid, Qt::QueuedConnection);
  }
}

void SurfaceView::flushInvalid() {
  flushPosted_ = false;
  for (const QRect& area : invalid_) update(area);
  invalid_.clear();
}

void SurfaceView::compose(QWidget* widget, ComposedControl* control) {
  control->drawnBy(this);
  composed_.push_back({widget, control});
}

std::optional<ViewPixels> SurfaceView::directPixels(QPainter& painter, const QRegion& region) const {
  // Only into a plain image of opaque 32-bit pixels at whole-pixel offsets,
  // as a window's backing store on an unscaled screen is; a grab or a
  // scaled screen goes through the painter.
  const QTransform mapping = painter.deviceTransform();
  if (mapping.type() > QTransform::TxTranslate) return std::nullopt;
  QPaintEngine* const engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return std::nullopt;
  QPaintDevice* const device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return std::nullopt;
  const auto* const image = static_cast<const QImage*>(device);
  const QImage::Format format = image->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied)
    return std::nullopt;
  if (image->devicePixelRatio() != 1.0) return std::nullopt;
  const QPoint origin(qRound(mapping.dx()), qRound(mapping.dy()));
  if (origin.x() != mapping.dx() || origin.y() != mapping.dy()) return std::nullopt;
  if (!image->rect().contains(region.boundingRect().translated(origin))) return std::nullopt;
  // The painter has already made the image its own: these are the very
  // pixels it draws into.
  return ViewPixels{const_cast<uchar*>(image->constBits()), static_cast<std::size_t>(image->bytesPerLine()),
                    origin};
}

void SurfaceView::paintEvent(QPaintEvent* event) {
  if (!painted_) {
    painted_ = true;
    // Posted, so that it runs once the whole first frame, menus and labels
    // included, has been drawn.
    QTimer::singleShot(0, this, [this] {
      for (const Composed& entry : composed_) entry.control->prepare();
      releaseFontFilePages();
    });
  }
  QPainter painter(this);
  // Scaled screens get whole pixels, never a blur.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRegion& region = event->region();
  const std::optional<ViewPixels> direct = directPixels(painter, region);
  for (const QRect& area : region) {
    const QRect inside = area.intersected(image_.rect());
    if (inside != area) painter.fillRect(area, qtColour(surface_.background()));
    if (inside.isEmpty()) continue;
    if (direct) {
      writePixels(*direct, inside);
    } else {
      paintPixels(painter, inside);
    }
  }
  paintControls(painter, region, direct ? &*direct : nullptr);
}

void SurfaceView::paintControls(QPainter& painter, const QRegion& region, const ViewPixels* direct) {
  // Bottom to top, as they lie; the other children lie above them all and
  // Qt paints them next.
  for (QObject* child : children()) {
    if (!child->isWidgetType()) continue;
    auto* const widget = static_cast<QWidget*>(child);
    if (widget->isHidden()) continue;
    const QRect place = widget->geometry();
    if (!region.intersects(place)) continue;
    const auto entry = std::find_if(composed_.begin(), composed_.end(),
                                    [widget](const Composed& c) { return c.widget == widget; });
    if (entry == composed_.end()) continue;
    const QPoint at = place.topLeft();
    bool drawn = false;
    if (direct) {
      drawn = true;
      for (const QRect& area : region) {
        const QRect part = area & place;
        if (!part.isEmpty()) drawn = entry->control->writeInView(*direct, at, part.translated(-at)) && drawn;
      }
    } else {
      drawn = entry->control->drawInView(painter, at);
    }
    if (!drawn) {
      // Its own paint, into an image of its own: rendered through this
      // painter from inside this paint, it never reached the window.
      QImage own(widget->size() * widget->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
      own.setDevicePixelRatio(widget->devicePixelRatio());
      own.fill(Qt::transparent);
      widget->render(&own, QPoint(), QRegion(), QWidget::RenderFlags());
      painter.drawImage(at, own);
    }
  }
}

void SurfaceView::paintPixels(QPainter& painter, const QRect& area) {
  if (area.isEmpty()) return;
  // A narrow area takes more rows per blit: each blit costs more than its pixels.
  const int bandRows = std::clamp(kBandPixels / area.width(), 1, area.height());
  const int left = area.left();
  const int width = area.width();
  const uchar* const source = image_.constBits();
  const auto sourceLine = static_cast<std::size_t>(image_.bytesPerLine());
  const auto bandSize = static_cast<std::size_t>(bandRows) * static_cast<std::size_t>(width);
  if (band_.size() < bandSize) band_.resize(bandSize);
  QRgb* const target = band_.data();
  for (int top = area.top(); top <= area.bottom(); top += bandRows) {
    const int rows = std::min(bandRows, area.bottom() + 1 - top);
    convertIndexRows(source + static_cast<std::size_t>(top) * sourceLine + static_cast<std::size_t>(left),
                     sourceLine, target, static_cast<std::size_t>(width), width, rows, rgb_);
    const QImage band(reinterpret_cast<const uchar*>(target), width, rows,
                      static_cast<qsizetype>(width) * static_cast<qsizetype>(sizeof(QRgb)),
                      QImage::Format_RGB32);
    painter.drawImage(QPoint(left, top), band);
  }
}

void SurfaceView::writePixels(const ViewPixels& pixels, const QRect& area) {
  const auto sourceLine = static_cast<std::size_t>(image_.bytesPerLine());
  convertIndexRows(image_.constBits() + static_cast<std::size_t>(area.top()) * sourceLine +
                       static_cast<std::size_t>(area.left()),
                   sourceLine, pixels.at(area.left(), area.top()), pixels.line / sizeof(QRgb), area.width(),
                   area.height(), rgb_);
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

// Nothing above the board wants these: taken here, they go no further.
void SurfaceView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void SurfaceView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void SurfaceView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (resized) resized(width(), height());
}

}  // namespace porteno
