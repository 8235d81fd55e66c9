// Shows the game's drawing surface and hands presses on it to the game.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

#include "forms/surface.h"
#include "qt/index_rows.h"

class QPainter;

namespace porteno {

// Shows the surface; the controls on it are child widgets. The game assumes
// what it drew stays, so the view copies only the dirty part after each event
// and paints from its own image, a band of RGB rows per blit: an indexed
// image takes Qt's slow per-pixel path, spread over a thread pool.
class SurfaceView : public QWidget {
 public:
  explicit SurfaceView(forms::Surface& surface, QWidget* parent = nullptr);

  // Copies what changed since the last call and asks Qt to repaint it.
  void sync();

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

  forms::Surface& surface_;
  QImage image_;
  // Pixels converted per blit: small enough to stay in the cache, large
  // enough that a full repaint takes a few dozen blits.
  static constexpr int kBandPixels = 32 * 512;
  // Reused for every paint: the converted rows of one blit.
  std::vector<QRgb> band_;
  ColourTable rgb_{};
};

// The sixteen display colours as a QImage colour table.
QList<QRgb> displayColourTable();

}  // namespace porteno
