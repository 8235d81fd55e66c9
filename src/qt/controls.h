// Widgets that mirror the game's control models.
#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <functional>

#include "forms/controls.h"

namespace porteno {

// Every control takes the presses that land on it, so none reaches the
// board below; a click is a press and a release on the same control.
class ClickTracker {
 protected:
  void press() { pressedInside_ = true; }
  bool release(bool inside) {
    const bool clicked = pressedInside_ && inside;
    pressedInside_ = false;
    return clicked;
  }

 private:
  bool pressedInside_ = false;
};

class LabelWidget : public QLabel, ClickTracker {
 public:
  LabelWidget(forms::Label& model, Qt::Alignment alignment, QWidget* parent);
  void refresh();
  std::function<void()> clicked;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  forms::Label& model_;
};

class PictureWidget : public QWidget, ClickTracker {
 public:
  PictureWidget(forms::ImageBox& model, QWidget* parent);
  void refresh();
  std::function<void()> clicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  forms::ImageBox& model_;
  QImage picture_;
};

// A cut hides all six swatches, moves two and shows them all again; on
// screen only the end of that matters. So while a swatch shows, a change
// of its model waits for settle(), which the view calls once the handler
// is done, or at the latest for the window's next repaint.
class ShapeWidget : public QWidget {
 public:
  ShapeWidget(forms::Shape& model, QWidget* parent);
  ~ShapeWidget() override;
  void refresh();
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

  forms::Shape& model_;
  bool pending_ = false;
};

QColor displayColour(int colour);
QColor rgbColour(std::uint32_t rgb);

}  // namespace porteno
