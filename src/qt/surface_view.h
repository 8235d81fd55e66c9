// Shows the game's drawing surface and hands presses on it to the game.
#pragma once

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "forms/surface.h"
#include "qt/controls.h"
#include "qt/index_rows.h"

class QPainter;

namespace porteno {

// Shows the surface and the controls on it. The game assumes what it drew
// stays, so the view copies only the dirty part after each event and paints
// from its own image, turning it into RGB straight into the window's pixels
// where it can, a band of rows per blit where it cannot: an indexed image
// takes Qt's slow per-pixel path, spread over a thread pool. The controls
// on the board are drawn in the same paint, each where it lies.
class SurfaceView : public QWidget {
 public:
  explicit SurfaceView(forms::Surface& surface, QWidget* parent = nullptr);

  // Copies what changed since the last call and schedules its repaint.
  void sync();
  // Draws `control`, a child of this view, in this view's own paint.
  void compose(QWidget* widget, ComposedControl* control);
  // Repaints `area` with the next sync, or soon after if none comes.
  void invalidate(const QRect& area);
  // Asks Qt now for the repaints gathered since the last time.
  void flushInvalid();

  // The game's button number, shift state and point in pixels.
  std::function<void(int, int, double, double)> pressed;
  std::function<void(int, int)> resized;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void paintPixels(QPainter& painter, const QRect& area);
  // The window's own pixels under this paint, where they can be written directly.
  std::optional<ViewPixels> directPixels(QPainter& painter, const QRegion& region) const;
  void writePixels(const ViewPixels& pixels, const QRect& area);
  // Draws the controls on the board that can be drawn from here.
  void paintControls(QPainter& painter, const QRegion& region, const ViewPixels* direct);

  forms::Surface& surface_;
  QImage image_;
  // Pixels converted per blit: small enough to stay in the cache, large
  // enough that a full repaint takes a few dozen blits.
  static constexpr int kBandPixels = 32 * 512;
  // Reused for every paint: the converted rows of one blit.
  std::vector<QRgb> band_;
  ColourTable rgb_{};
  bool painted_ = false;
  struct Composed {
    QWidget* widget;
    ComposedControl* control;
  };
  std::vector<Composed> composed_;
  // What a cut changed on screen, each piece asked of Qt once.
  std::vector<QRect> invalid_;
  bool flushPosted_ = false;
};

// The sixteen display colours as a QImage colour table.
QList<QRgb> displayColourTable();

}  // namespace porteno
