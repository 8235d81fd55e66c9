// Widgets that mirror the game's control models.
#include "qt/control_widgets.h"

#include <QMouseEvent>
#include <QPainter>

#include "qt/display_colour.h"
#include "qt/pictures.h"

namespace porteno {

// The subscription only reports later changes, so the constructor calls refresh() itself for the
// first caption and colours. Position and size are read here once; refresh() leaves them alone.
LabelWidget::LabelWidget(forms::Label& model, Qt::Alignment alignment, QWidget* parent)
    : QLabel(parent), model_(model), subscription_(model, [this] { refresh(); }) {
  setTextFormat(Qt::PlainText);
  setAlignment(alignment);
  // Without this the label would let its parent show through, and the palette's Window colour set
  // in refresh() would not be seen.
  setAutoFillBackground(true);
  setGeometry(model.left(), model.top(), model.width(), model.height());
  refresh();
}

void LabelWidget::refresh() {
  // A cut changes a caption or a colour, seldom both: a new palette is set
  // only for a colour that changed, as each one repaints the label.
  const QColor background = QColor::fromRgb(qtRgbOf(model_.backgroundRgb()));
  const QColor ink = qtColour(model_.textColour());
  const QPalette& now = palette();
  if (now.color(QPalette::Window) != background || now.color(QPalette::WindowText) != ink) {
    QPalette p = now;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, ink);
    setPalette(p);
  }
  setText(QString::fromStdString(model_.caption()));
}

void LabelWidget::mousePressEvent(QMouseEvent* event) { press(*event); }

void LabelWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Calling an empty std::function throws, so a label without a handler must be tested for first.
  if (release(*event, rect()) && clicked) clicked();
}

PictureWidget::PictureWidget(forms::ImageBox& model, QWidget* parent)
    : QWidget(parent), model_(model), subscription_(model, [this] { refresh(); }) {
  refresh();
}

// Takes over place, size and visibility; the image itself is loaded in paintEvent().
void PictureWidget::refresh() {
  setGeometry(model_.left(), model_.top(), model_.width(), model_.height());
  setVisible(model_.visible());
}

void PictureWidget::paintEvent(QPaintEvent* /*event*/) {
  // Made on first show: the title stays hidden until asked for.
  if (picture_.isNull()) picture_ = picture(model_.picture());
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const int inset = model_.border() ? 1 : 0;
  // The frame is the black left uncovered once the picture is drawn one pixel in from the corner.
  if (model_.border()) painter.fillRect(rect(), Qt::black);
  painter.drawImage(QPoint(inset, inset), picture_);
}

void PictureWidget::mousePressEvent(QMouseEvent* event) { press(*event); }

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (release(*event, rect()) && clicked) clicked();
}

ShapeWidget::ShapeWidget(forms::Shape& model, QWidget* parent)
    : QWidget(parent), model_(model), subscription_(model, [this] { refresh(); }) {
  // paintEvent() fills the whole rectangle, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  refresh();
}

void ShapeWidget::refresh() {
  setGeometry(model_.left(), model_.top(), model_.width(), model_.height());
  setVisible(model_.visible());
  // A new fill colour changes neither geometry nor visibility, so without this call it would not
  // be repainted.
  update();
}

void ShapeWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.fillRect(rect().adjusted(1, 1, -1, -1), qtColour(model_.fillColour()));
}

// Accepting ends the press here; an ignored one would go on to the parent widget.
void ShapeWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace porteno
