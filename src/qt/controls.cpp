// Widgets that mirror the game's control models.
#include "qt/controls.h"

#include <QMouseEvent>
#include <QPainter>

#include "qt/display_colour.h"
#include "qt/pictures.h"

namespace porteno {

LabelWidget::LabelWidget(forms::Label& model, Qt::Alignment alignment, QWidget* parent)
    : QLabel(parent), model_(model), subscription_(model, [this] { refresh(); }) {
  setTextFormat(Qt::PlainText);
  setAlignment(alignment);
  setAutoFillBackground(true);
  setGeometry(model.left(), model.top(), model.width(), model.height());
  refresh();
}

void LabelWidget::refresh() {
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor::fromRgb(qtRgbOf(model_.backgroundRgb())));
  p.setColor(QPalette::WindowText, qtColour(model_.textColour()));
  setPalette(p);
  setText(QString::fromStdString(model_.caption()));
}

void LabelWidget::mousePressEvent(QMouseEvent* event) {
  event->accept();
  press(*event);
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (release(*event, rect().contains(event->position().toPoint())) && clicked) clicked();
}

PictureWidget::PictureWidget(forms::ImageBox& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      picture_(picture(model.picture())),
      subscription_(model, [this] { refresh(); }) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  refresh();
}

void PictureWidget::refresh() {
  setGeometry(model_.left(), model_.top(), model_.width(), model_.height());
  setVisible(model_.visible());
}

void PictureWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const int inset = model_.border() ? 1 : 0;
  if (model_.border()) {
    painter.fillRect(rect(), Qt::black);
  }
  painter.drawImage(QPoint(inset, inset), picture_);
}

void PictureWidget::mousePressEvent(QMouseEvent* event) {
  event->accept();
  press(*event);
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (release(*event, rect().contains(event->position().toPoint())) && clicked) clicked();
}

ShapeWidget::ShapeWidget(forms::Shape& model, QWidget* parent)
    : QWidget(parent), model_(model), subscription_(model, [this] { refresh(); }) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  refresh();
}

void ShapeWidget::refresh() {
  setGeometry(model_.left(), model_.top(), model_.width(), model_.height());
  setVisible(model_.visible());
  update();
}

void ShapeWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.fillRect(rect().adjusted(1, 1, -1, -1), qtColour(model_.fillColour()));
}

void ShapeWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace porteno
