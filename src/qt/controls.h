// Widgets that mirror the game's control models.
#pragma once

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <functional>

#include "forms/controls.h"

namespace porteno {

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

class ShapeWidget : public QWidget {
 public:
  ShapeWidget(forms::Shape& model, QWidget* parent);
  void refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  forms::Shape& model_;
};

}  // namespace porteno
