// Widgets that mirror the game's control models.
#pragma once

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

#include "forms/controls.h"

class QGlyphRun;
class QPainter;

namespace porteno {

class SurfaceView;

// Every control takes the presses that land on it, so none reaches the
// board below; a click is a left press and a left release on the same
// control. The other buttons are taken and change nothing.
class ClickTracker {
 protected:
  void press(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) pressedInside_ = true;
  }
  bool release(const QMouseEvent& event, bool inside) {
    if (event.button() != Qt::LeftButton) return false;
    const bool clicked = pressedInside_ && inside;
    pressedInside_ = false;
    return clicked;
  }

 private:
  bool pressedInside_ = false;
};

// 32-bit RGB rows that a paint writes into directly, the view's top left
// pixel at `origin`.
struct ViewPixels {
  uchar* bits = nullptr;
  std::size_t line = 0;
  QPoint origin;

  QRgb* at(int x, int y) const {
    return reinterpret_cast<QRgb*>(bits + static_cast<std::size_t>(origin.y() + y) * line) + origin.x() + x;
  }
};

// A control that the view under it draws in the view's own paint: a cut
// changes a handful of controls, and Qt's painter and region work for each
// cost more than their pixels. Qt paints no such control (its updates are
// off); a change on screen repaints the view under it instead. Its own
// paint event still draws it, for a grab.
class ComposedControl {
 public:
  // Draws the whole control with the view's painter, its top left corner at
  // `at`; false where only the control's own paint is sure to be right.
  virtual bool drawInView(QPainter& painter, QPoint at) = 0;
  // The same for `area`, in the control's own coordinates and inside it,
  // written straight into the view's pixels.
  virtual bool writeInView(const ViewPixels& pixels, QPoint at, const QRect& area) = 0;
  // Makes ahead, while nothing else happens, what the next paints will need.
  virtual void prepare() {}
  // The view that draws the control; until it is set, the parent repaints.
  void drawnBy(SurfaceView* view) { view_ = view; }

 protected:
  explicit ComposedControl(QWidget& widget);
  ~ComposedControl() = default;
  ComposedControl(const ComposedControl&) = delete;
  ComposedControl& operator=(const ComposedControl&) = delete;
  // Repaints the view where the control was, if it showed, and where it is.
  void placeChanged(const QRect& was, bool shown);
  // Repaints the view where the control is.
  void looksChanged();
  // Has the view ask for what the control changed at once.
  void repaintsNow();

 private:
  void repaintInView(const QRect& area);

  QWidget& widget_;
  SurfaceView* view_ = nullptr;
};

// A model's change notices, delivered for as long as this lives: a widget
// holding one is never called once it is gone. The model must outlive it.
class ModelSubscription {
 public:
  ModelSubscription(forms::ControlModel& model, std::function<void()> refresh) : model_(model) {
    model_.changed = std::move(refresh);
  }
  ~ModelSubscription() { model_.changed = nullptr; }
  ModelSubscription(const ModelSubscription&) = delete;
  ModelSubscription& operator=(const ModelSubscription&) = delete;

 private:
  forms::ControlModel& model_;
};

// Draws its caption as QLabel would, but from glyphs looked up once: a cut
// repaints three captions, and laying each out afresh was most of its cost.
class LabelWidget : public QLabel, ClickTracker, public ComposedControl {
 public:
  LabelWidget(forms::Label& model, Qt::Alignment alignment, QWidget* parent);
  void refresh();
  bool drawInView(QPainter& painter, QPoint at) override;
  bool writeInView(const ViewPixels& pixels, QPoint at, const QRect& area) override;
  void prepare() override;
  std::function<void()> clicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct StripKey {
    QString text;
    QRgb ink;
    QRgb paper;
    QRect box;
    QSize size;
    Qt::Alignment alignment;
    const void* glyphs;
    bool operator==(const StripKey&) const = default;
  };
  // The caption's glyph run and where it starts, where the label can be
  // drawn from glyphs at all; false where only QLabel's drawing is right.
  bool glyphRun(QGlyphRun& run, QPointF& origin) const;
  // Whether strip_ holds the caption put together from glyph tiles, which
  // it does unless glyphs overlap or QLabel must draw it.
  bool stripReady();

  forms::Label& model_;
  // The caption put together from glyph tiles, kept until it changes.
  QImage strip_;
  std::optional<StripKey> stripKey_;
  bool stripMade_ = false;
  ModelSubscription subscription_;
};

class PictureWidget : public QWidget, ClickTracker, public ComposedControl {
 public:
  PictureWidget(forms::ImageBox& model, QWidget* parent);
  void refresh();
  bool drawInView(QPainter& painter, QPoint at) override;
  bool writeInView(const ViewPixels& pixels, QPoint at, const QRect& area) override;
  std::function<void()> clicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void load();
  // Whether the picture and its border fill the box exactly.
  bool fillsBox() const;
  void draw(QPainter& painter, QPoint at);

  forms::ImageBox& model_;
  QImage picture_;
  // The picture as opaque 32-bit RGB, or null where it has transparency.
  QImage rgb_;
  ModelSubscription subscription_;
};

// A cut hides all six swatches, moves two and shows them all again; on
// screen only the end of that matters. So while a swatch shows, a change
// of its model waits for settle(), which the view calls once the handler
// is done, or at the latest for the window's next repaint.
class ShapeWidget : public QWidget, public ComposedControl {
 public:
  ShapeWidget(forms::Shape& model, QWidget* parent);
  ~ShapeWidget() override;
  void refresh();
  bool drawInView(QPainter& painter, QPoint at) override;
  bool writeInView(const ViewPixels& pixels, QPoint at, const QRect& area) override;
  // Takes on the model's latest place and visibility, if a change waits.
  void settle();
  // settle() for every swatch with a change waiting.
  static void settleAll();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void apply();
  void draw(QPainter& painter, QPoint at) const;

  forms::Shape& model_;
  ModelSubscription subscription_;
  bool pending_ = false;
};

}  // namespace porteno
