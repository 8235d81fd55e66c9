// Black-and-white symbols that tell the six colours apart without colour,
// drawn as the play layer gives them.
#include "qt/colour_marks.h"

#include <QPainter>

#include "game/form1.h"
#include "qt/display_colour.h"

namespace porteno {

namespace {

// Turns the play layer's symbols into Qt drawing and keeps an overlay widget in step with them.
// The play layer holds the on and cue settings and works out the fills; refresh() fetches these,
// compares them with the last set and schedules a repaint, and paintEvent() draws only that stored
// set. A change in the game therefore shows only after refresh().
void fill(QPainter& painter, const play::Fills& fills) {
  for (const play::Fill& f : fills) painter.fillRect(QRect(f.x, f.y, f.width, f.height), qtColour(f.colour));
}

QRect rectOf(const play::Box& b) { return QRect(b.left, b.top, b.width, b.height); }
play::Box boxOf(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

}  // namespace

void drawMark(QPainter& painter, int colourIndex, QPoint c) {
  play::Fills fills;
  play::markFills(colourIndex, c.x(), c.y(), fills);
  fill(painter, fills);
}

std::vector<Mark> marksFor(const game::Form1& form) {
  std::vector<Mark> marks;
  for (const play::Mark& m : play::marksFor(form))
    marks.push_back({m.where, m.index, m.colour, QPoint(m.x, m.y)});
  return marks;
}

std::vector<Cue> cuesFor(const game::Form1& form) {
  std::vector<Cue> cues;
  for (const play::Cue& c : play::cuesFor(form)) cues.push_back({c.kind, c.index, rectOf(c.area), c.count});
  return cues;
}

void drawCue(QPainter& painter, const Cue& cue) {
  play::Fills fills;
  play::cueFills(play::Cue{cue.kind, cue.index, boxOf(cue.area), cue.count}, fills);
  fill(painter, fills);
}

ColourMarks::ColourMarks(play::Play& play, QWidget* view) : QWidget(view), play_(play) {
  setObjectName(QStringLiteral("colourMarks"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(view->rect());
  hide();
}

// The setting goes to the play layer first, because refresh() reads it back through on().
void ColourMarks::setOn(bool on) {
  play_.setMarks(on);
  refresh();
  setVisible(on);
}

// With the marks off, refresh() returns early, so the new setting shows once they are on.
void ColourMarks::setCuesOn(bool on) {
  play_.setCues(on);
  refresh();
}

void ColourMarks::refresh() {
  if (isVisible() != on()) setVisible(on());
  if (!on()) return;
  if (parentWidget() && geometry() != parentWidget()->rect()) setGeometry(parentWidget()->rect());
  play::Fills now = play_.marksFills();
  // Equal fills leave the stored marks and cues untouched too.
  if (now == fills_) return;
  // Repaint where a fill went away and where one arrived.
  QRegion dirty;
  // Without the old rectangles, a symbol that moved or vanished would stay on screen.
  for (const play::Fill& f : fills_) dirty += QRect(f.x, f.y, f.width, f.height);
  for (const play::Fill& f : now) dirty += QRect(f.x, f.y, f.width, f.height);
  fills_ = std::move(now);
  marks_ = marksFor(play_.form());
  cues_ = cuesOn() ? cuesFor(play_.form()) : std::vector<Cue>();
  update(dirty);
}

void ColourMarks::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // All fills are drawn again, but Qt clips them to the region being repainted.
  fill(painter, fills_);
}

}  // namespace porteno
