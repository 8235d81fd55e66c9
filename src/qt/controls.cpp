// Widgets that mirror the game's control models.
#include "qt/controls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>

#include <QtMath>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "qt/display_colour.h"
#include "qt/pictures.h"
#include "qt/surface_view.h"

namespace porteno {

ComposedControl::ComposedControl(QWidget& widget) : widget_(widget) { widget.setUpdatesEnabled(false); }

void ComposedControl::repaintInView(const QRect& area) {
  if (view_ != nullptr) {
    view_->invalidate(area);
  } else if (QWidget* const parent = widget_.parentWidget()) {
    parent->update(area);
  }
}

void ComposedControl::placeChanged(const QRect& was, bool shown) {
  if (shown) repaintInView(was);
  if (!widget_.isHidden()) repaintInView(widget_.geometry());
}

void ComposedControl::repaintsNow() {
  if (view_ != nullptr) view_->flushInvalid();
}

void ComposedControl::looksChanged() {
  if (!widget_.isHidden()) repaintInView(widget_.geometry());
}

LabelWidget::LabelWidget(forms::Label& model, Qt::Alignment alignment, QWidget* parent)
    : QLabel(parent),
      ComposedControl(static_cast<QWidget&>(*this)),
      model_(model),
      subscription_(model, [this] { refresh(); }) {
  setTextFormat(Qt::PlainText);
  setAlignment(alignment);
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
    looksChanged();
  }
  const QString caption = QString::fromStdString(model_.caption());
  if (caption != text()) {
    setText(caption);
    looksChanged();
  }
}

namespace {

// The glyph and advance of each printable ASCII character in one font, or
// none where the font lacks it and QLabel would fall back to another face.
class AsciiGlyphs {
 public:
  explicit AsciiGlyphs(const QFont& font) : font_(font), raw_(QRawFont::fromFont(font)) {
    if (!raw_.isValid()) return;
    QString all;
    for (char16_t c = kFirst; c <= kLast; ++c) all.append(QChar(c));
    const QList<quint32> indexes = raw_.glyphIndexesForString(all);
    if (indexes.size() != all.size()) return;
    const QList<QPointF> advances = raw_.advancesForGlyphIndexes(indexes);
    for (qsizetype i = 0; i < indexes.size(); ++i) {
      glyphs_[static_cast<std::size_t>(i)] = {indexes.at(i), advances.at(i).x()};
    }
    const QFontMetricsF metrics(font);
    height_ = metrics.ascent() + metrics.descent();
  }

  const QFont& font() const { return font_; }
  qreal height() const { return height_; }
  // The glyph of a printable ASCII character, or 0.
  quint32 index(QChar c) const {
    if (c.unicode() < kFirst || c.unicode() > kLast) return 0;
    return glyphs_[c.unicode() - kFirst].index;
  }

  // One glyph as Qt draws it on a plain background, cut to the pixels it
  // changed; `offset` is where the cut starts from the glyph's origin rounded
  // down. Null pixels: the glyph changes nothing (a space) or could not be
  // cut out whole, which `whole` tells apart.
  struct Tile {
    QImage pixels;
    QPoint offset;
    bool whole = false;
  };
  const Tile& tile(quint32 glyph, QPointF fraction, QRgb ink, QRgb paper) const;

  // The run of `text` from x = 0 on its baseline, and its width; false if a
  // character is outside the table.
  bool run(const QString& text, QGlyphRun& run, qreal& width) const {
    if (!raw_.isValid()) return false;
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    width = 0;
    for (const QChar c : text) {
      if (c.unicode() < kFirst || c.unicode() > kLast) return false;
      const Glyph& glyph = glyphs_[c.unicode() - kFirst];
      if (glyph.index == 0) return false;
      indexes.append(glyph.index);
      positions.append(QPointF(width, raw_.ascent()));
      width += glyph.advance;
    }
    run.setRawFont(raw_);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    return true;
  }

 private:
  static constexpr char16_t kFirst = 0x20;
  static constexpr char16_t kLast = 0x7E;
  struct Glyph {
    quint32 index = 0;
    qreal advance = 0;
  };
  struct TileKey {
    quint32 glyph;
    int x64;
    int y64;
    QRgb ink;
    QRgb paper;
    auto operator<=>(const TileKey&) const = default;
  };
  QFont font_;
  QRawFont raw_;
  std::array<Glyph, kLast - kFirst + 1> glyphs_{};
  qreal height_ = 0;
  mutable std::map<TileKey, Tile> tiles_;
};

const AsciiGlyphs::Tile& AsciiGlyphs::tile(quint32 glyph, QPointF fraction, QRgb ink, QRgb paper) const {
  const TileKey key{glyph, qRound(fraction.x() * 64), qRound(fraction.y() * 64), ink, paper};
  if (const auto found = tiles_.find(key); found != tiles_.end()) return found->second;
  // A few inks, one paper, a score of glyphs at a few offsets: far fewer
  // tiles than this, which bounds the cache at some hundreds of kilobytes.
  constexpr std::size_t kMostTiles = 1024;
  if (tiles_.size() >= kMostTiles) tiles_.clear();
  // Room on every side for a glyph reaching past its advance.
  constexpr int kPad = 6;
  const QSize size(kPad * 2 + qCeil(raw_.averageCharWidth() * 2), kPad * 2 + qCeil(height_) + 1);
  QImage canvas(size, QImage::Format_RGB32);
  canvas.fill(paper);
  {
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, raw_.ascent())});
    QPainter painter(&canvas);
    painter.setPen(QColor::fromRgb(ink));
    painter.drawGlyphRun(QPointF(kPad + fraction.x(), kPad + fraction.y()), run);
  }
  const QRgb plain = canvas.pixel(0, 0);
  int left = size.width(), top = size.height(), right = -1, bottom = -1;
  for (int y = 0; y < size.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      if (row[x] == plain) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  Tile made;
  if (right < 0) {
    made.whole = true;
  } else if (left > 0 && top > 0 && right < size.width() - 1 && bottom < size.height() - 1) {
    const QRect changed(left, top, right - left + 1, bottom - top + 1);
    made.pixels = canvas.copy(changed);
    made.offset = changed.topLeft() - QPoint(kPad, kPad);
    made.whole = true;
  }
  return tiles_.emplace(key, std::move(made)).first->second;
}

const AsciiGlyphs& asciiGlyphs(const QFont& font) {
  // Every caption has the one label font; another only where a test sets one.
  static std::vector<std::unique_ptr<AsciiGlyphs>> tables;
  for (const auto& table : tables) {
    if (table->font() == font) return *table;
  }
  tables.push_back(std::make_unique<AsciiGlyphs>(font));
  return *tables.back();
}

// Blending a glyph costs far more than copying its pixels: where no two
// glyphs share a pixel, the caption is put together from the tiles Qt drew
// each glyph into once, on the label's background, and copied in one piece.
bool composeTiles(QImage& strip, QSize size, const AsciiGlyphs& glyphs, const QGlyphRun& run, QPointF origin,
                  QRgb ink, QRgb paper) {
  const QList<quint32> indexes = run.glyphIndexes();
  const QList<QPointF> positions = run.positions();
  struct Piece {
    const QImage* pixels;
    QRect place;
  };
  std::vector<Piece> pieces;
  pieces.reserve(static_cast<std::size_t>(indexes.size()));
  for (qsizetype i = 0; i < indexes.size(); ++i) {
    const qreal gx = origin.x() + positions.at(i).x();
    const qreal gy = origin.y();
    const QPoint whole(qFloor(gx), qFloor(gy));
    const AsciiGlyphs::Tile& tile =
        glyphs.tile(indexes.at(i), QPointF(gx - whole.x(), gy - whole.y()), ink, paper);
    if (!tile.whole) return false;
    if (tile.pixels.isNull()) continue;
    const QRect place(whole + tile.offset, tile.pixels.size());
    for (const Piece& other : pieces) {
      if (other.place.intersects(place)) return false;
    }
    pieces.push_back({&tile.pixels, place});
  }
  if (strip.size() != size) strip = QImage(size, QImage::Format_RGB32);
  strip.fill(paper);
  uchar* const bits = strip.bits();
  const auto line = static_cast<std::size_t>(strip.bytesPerLine());
  for (const Piece& piece : pieces) {
    // A glyph reaching past the label is cut off, as the label's clip cuts it.
    const QRect inside = piece.place & strip.rect();
    const auto bytes = static_cast<std::size_t>(inside.width()) * sizeof(QRgb);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      const auto* from = reinterpret_cast<const QRgb*>(piece.pixels->constScanLine(y - piece.place.top()));
      auto* to = reinterpret_cast<QRgb*>(bits + static_cast<std::size_t>(y) * line);
      std::memcpy(to + inside.left(), from + (inside.left() - piece.place.left()), bytes);
    }
  }
  return true;
}

// Copies `area` of a 32-bit image whose top left pixel lands at `at`.
void copyRows(const QImage& from, const ViewPixels& pixels, QPoint at, const QRect& area) {
  const auto bytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    std::memcpy(pixels.at(at.x() + area.left(), at.y() + y),
                reinterpret_cast<const QRgb*>(from.constScanLine(y)) + area.left(), bytes);
  }
}

void fillRows(const ViewPixels& pixels, const QRect& area, QRgb colour) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    std::fill_n(pixels.at(area.left(), y), area.width(), colour);
}

}  // namespace

void LabelWidget::paintEvent(QPaintEvent* event) {
  // The background is filled here, with the painter that draws the caption:
  // Qt's own fill would take a painter of its own.
  QPainter painter(this);
  if (stripReady()) {
    painter.drawImage(0, 0, strip_);
    return;
  }
  QGlyphRun run;
  QPointF origin;
  const bool glyphs = glyphRun(run, origin);
  painter.fillRect(event->rect(), palette().brush(QPalette::Window));
  if (glyphs) {
    painter.setPen(palette().color(foregroundRole()));
    painter.drawGlyphRun(origin, run);
    return;
  }
  painter.end();
  QLabel::paintEvent(event);
}

bool LabelWidget::drawInView(QPainter& painter, QPoint at) {
  if (!painter.transform().isIdentity() || !stripReady()) return false;
  painter.drawImage(at, strip_);
  return true;
}

bool LabelWidget::writeInView(const ViewPixels& pixels, QPoint at, const QRect& area) {
  if (!stripReady()) return false;
  copyRows(strip_, pixels, at, area);
  return true;
}

bool LabelWidget::glyphRun(QGlyphRun& run, QPointF& origin) const {
  // A scaled screen draws glyphs of another size; a disabled label greys.
  if (!isEnabled() || devicePixelRatioF() != 1.0 || layoutDirection() != Qt::LeftToRight || text().isEmpty())
    return false;
  const Qt::Alignment align = alignment();
  const Qt::Alignment across = align & Qt::AlignHorizontal_Mask;
  if ((align & Qt::AlignVertical_Mask) != Qt::AlignVCenter ||
      (across != Qt::AlignLeft && across != Qt::AlignRight))
    return false;
  const AsciiGlyphs& glyphs = asciiGlyphs(font());
  qreal width = 0;
  if (!glyphs.run(text(), run, width)) return false;
  // Where QLabel's formatting puts the line: aligned in the contents, centred
  // on the font's height.
  const QRectF box(contentsRect());
  origin = QPointF(across == Qt::AlignRight ? box.right() - width : box.left(),
                   box.top() + (box.height() - glyphs.height()) / 2);
  return true;
}

void LabelWidget::prepare() {
  // The next captions are most likely this one with other digits; their
  // glyphs are drawn now, while the player looks at the board.
  QGlyphRun run;
  QPointF origin;
  if (!glyphRun(run, origin)) return;
  const AsciiGlyphs& glyphs = asciiGlyphs(font());
  const QPalette& colours = palette();
  const QRgb ink = colours.color(foregroundRole()).rgb();
  const QRgb paper = colours.color(QPalette::Window).rgb();
  const QList<QPointF> positions = run.positions();
  const QString caption = text();
  for (qsizetype i = 0; i < caption.size() && i < positions.size(); ++i) {
    if (!caption.at(i).isDigit()) continue;
    const QPointF at = origin + QPointF(positions.at(i).x(), 0);
    const QPointF fraction(at.x() - qFloor(at.x()), at.y() - qFloor(at.y()));
    for (const char c : {'-', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}) {
      if (const quint32 glyph = glyphs.index(QChar(c))) glyphs.tile(glyph, fraction, ink, paper);
    }
  }
}

bool LabelWidget::stripReady() {
  const QPalette& colours = palette();
  StripKey key{text(),
               colours.color(foregroundRole()).rgb(),
               colours.color(QPalette::Window).rgb(),
               contentsRect(),
               size(),
               alignment(),
               &asciiGlyphs(font())};
  if (stripKey_ == key) return stripMade_;
  QGlyphRun run;
  QPointF origin;
  stripMade_ = glyphRun(run, origin) &&
               composeTiles(strip_, size(), asciiGlyphs(font()), run, origin, key.ink, key.paper);
  stripKey_ = std::move(key);
  return stripMade_;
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
      ComposedControl(static_cast<QWidget&>(*this)),
      model_(model),
      subscription_(model, [this] { refresh(); }) {
  refresh();
}

void PictureWidget::refresh() {
  const QRect was = geometry();
  const bool shown = !isHidden();
  setGeometry(model_.left(), model_.top(), model_.width(), model_.height());
  setVisible(model_.visible());
  if (was != geometry() || shown == isHidden()) placeChanged(was, shown);
}

void PictureWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  draw(painter, QPoint(0, 0));
}

void PictureWidget::load() {
  // Decoded on first show: the title stays hidden until asked for.
  if (!picture_.isNull()) return;
  picture_ = picture(model_.picture());
  if (!picture_.isNull() && !picture_.hasAlphaChannel())
    rgb_ = picture_.convertToFormat(QImage::Format_RGB32);
}

bool PictureWidget::fillsBox() const {
  const int inset = model_.border() ? 1 : 0;
  return picture_.width() + 2 * inset == width() && picture_.height() + 2 * inset == height();
}

bool PictureWidget::drawInView(QPainter& painter, QPoint at) {
  load();
  // The view's painter clips to the view, not to this box.
  if (!fillsBox()) return false;
  draw(painter, at);
  return true;
}

bool PictureWidget::writeInView(const ViewPixels& pixels, QPoint at, const QRect& area) {
  load();
  if (rgb_.isNull() || !fillsBox()) return false;
  const int inset = model_.border() ? 1 : 0;
  const QRect inner = area & QRect(QPoint(inset, inset), rgb_.size());
  if (inner != area) fillRows(pixels, area.translated(at), qRgb(0, 0, 0));
  if (!inner.isEmpty()) copyRows(rgb_, pixels, at + QPoint(inset, inset), inner.translated(-inset, -inset));
  return true;
}

void PictureWidget::draw(QPainter& painter, QPoint at) {
  load();
  const int inset = model_.border() ? 1 : 0;
  if (model_.border()) {
    painter.fillRect(QRect(at, size()), Qt::black);
  }
  painter.drawImage(at + QPoint(inset, inset), picture_);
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
    : QWidget(parent),
      ComposedControl(static_cast<QWidget&>(*this)),
      model_(model),
      subscription_(model, [this] { refresh(); }) {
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
  const QRect was = geometry();
  const bool shown = !isHidden();
  const QRect place(model_.left(), model_.top(), model_.width(), model_.height());
  if (geometry() != place) setGeometry(place);
  if (isHidden() == model_.visible()) setVisible(model_.visible());
  if (was != geometry() || shown == isHidden()) placeChanged(was, shown);
}

bool ShapeWidget::eventFilter(QObject* watched, QEvent* event) {
  // Into the repaint that is starting.
  if (event->type() == QEvent::UpdateRequest) {
    settle();
    repaintsNow();
  }
  return QWidget::eventFilter(watched, event);
}

void ShapeWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  draw(painter, QPoint(0, 0));
}

bool ShapeWidget::drawInView(QPainter& painter, QPoint at) {
  draw(painter, at);
  return true;
}

bool ShapeWidget::writeInView(const ViewPixels& pixels, QPoint at, const QRect& area) {
  const QRect inner = area & rect().adjusted(1, 1, -1, -1);
  if (inner != area) fillRows(pixels, area.translated(at), qRgb(0, 0, 0));
  if (!inner.isEmpty()) fillRows(pixels, inner.translated(at), qtRgb(model_.fillColour()));
  return true;
}

void ShapeWidget::draw(QPainter& painter, QPoint at) const {
  const QRect box(at, size());
  painter.fillRect(box, Qt::black);
  painter.fillRect(box.adjusted(1, 1, -1, -1), qtColour(model_.fillColour()));
}

void ShapeWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace porteno
