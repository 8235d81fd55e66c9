// Widgets that mirror the game's control models.
#pragma once

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <utility>

#include "forms/controls.h"

namespace porteno {

// Every control takes the presses that land on it, so none reaches the
// board below; a click is a left press and a left release on the same
// control. The other buttons are taken and change nothing.
class ClickTracker {
 protected:
  void press(QMouseEvent& event) {
    event.accept();
    if (event.button() == Qt::LeftButton) pressedInside_ = true;
  }
  // True when this left release on `area` ends a click.
  bool release(QMouseEvent& event, const QRect& area) {
    event.accept();
    if (event.button() != Qt::LeftButton) return false;
    const bool clicked = pressedInside_ && area.contains(event.position().toPoint());
    pressedInside_ = false;
    return clicked;
  }

 private:
  bool pressedInside_ = false;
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
  ModelSubscription subscription_;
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
  ModelSubscription subscription_;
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
  ModelSubscription subscription_;
};

}  // namespace porteno
