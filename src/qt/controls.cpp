// Widgets that mirror the game's control models.
#include "qt/controls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>
#include <vector>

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
  // A cut changes a caption or a colour, seldom both: the palette is only
  // rebuilt, and the label only repainted, for what really changed.
  const QColor background = QColor::fromRgb(qtRgbOf(model_.backgroundRgb()));
  const QColor ink = qtColour(model_.textColour());
  const QPalette& now = palette();
  if (now.color(QPalette::Window) != background || now.color(QPalette::WindowText) != ink) {
    QPalette p = now;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, ink);
    setPalette(p);
  }
  const QString caption = QString::fromStdString(model_.caption());
  if (caption != text()) setText(caption);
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
    : QWidget(parent), model_(model), subscription_(model, [this] { refresh(); }) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  refresh();
}

void PictureWidget::refresh() {
  setGeometry(model_.left(), model_.top(), model_.width(), model_.height());
  setVisible(model_.visible());
}

void PictureWidget::paintEvent(QPaintEvent* /*event*/) {
  // Decoded on first show: the title stays hidden until asked for.
  if (picture_.isNull()) picture_ = picture(model_.picture());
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

namespace {

// The swatches whose change waits for settle().
std::vector<ShapeWidget*>& waiting() {
  static std::vector<ShapeWidget*> swatches;
  return swatches;
}

}  // namespace

ShapeWidget::~ShapeWidget() { std::erase(waiting(), this); }

void ShapeWidget::settleAll() {
  const std::vector<ShapeWidget*> swatches = std::exchange(waiting(), {});
  for (ShapeWidget* swatch : swatches) swatch->settle();
}

void ShapeWidget::refresh() {
  if (!isVisible()) {
    apply();
    return;
  }
  if (pending_) return;
  pending_ = true;
  waiting().push_back(this);
  // Should no settle() come, the repaint takes the change; the request
  // merges with the one the handler's drawing has already posted.
  QWidget* top = window();
  top->installEventFilter(this);
  QCoreApplication::postEvent(top, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void ShapeWidget::settle() {
  if (!pending_) return;
  pending_ = false;
  std::erase(waiting(), this);
  window()->removeEventFilter(this);
  apply();
}

void ShapeWidget::apply() {
  const QRect place(model_.left(), model_.top(), model_.width(), model_.height());
  if (geometry() != place) setGeometry(place);
  if (isHidden() == model_.visible()) setVisible(model_.visible());
}

bool ShapeWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::UpdateRequest) settle();
  return QWidget::eventFilter(watched, event);
}

void ShapeWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.fillRect(rect().adjusted(1, 1, -1, -1), qtColour(model_.fillColour()));
}

void ShapeWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace porteno
