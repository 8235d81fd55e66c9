// Black-and-white symbols that tell the six colours apart without colour.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <vector>

class QPainter;

namespace game {
class Form1;
}

namespace porteno {

// The symbol of colour index 0..5, centred on `centre`, at most kMarkSize
// pixels each way: circle, triangle, square, diamond, diagonal cross, star.
void drawMark(QPainter& painter, int colourIndex, QPoint centre);
inline constexpr int kMarkSize = 11;

struct Mark {
  enum class Where { Block, Swatch, Gauge };
  Where where;
  int index;   // block slot, or swatch / bar number 0..5
  int colour;  // colour index 0..5
  QPoint centre;
};

// Every mark the game's state asks for now: each block large enough to
// hold one, each visible swatch, the foot of each gauge bar.
std::vector<Mark> marksFor(const game::Form1& form);

// The cues that need no colour beside the marks (Shift+M): a block too thin for a mark
// carries a row of colour-index-plus-one dots along its middle, in groups
// (one dot blue ... six yellow); a figure inside the band a tick at its left;
// the goal line two black arrowheads at its ends.
struct Cue {
  enum class Kind { Dots, Tick, GoalLine };
  Kind kind;
  int index;   // block slot, figure number 0..5, or 0 for the goal line
  QRect area;  // the block's inside, the tick's box, or the goal line's span
  int count;   // dots in a group; 0 otherwise
  bool operator==(const Cue&) const = default;
};
std::vector<Cue> cuesFor(const game::Form1& form);
void drawCue(QPainter& painter, const Cue& cue);

// Draws the marks above the board and the controls; the board's raster and
// the controls beneath are left as they are, and the mouse goes through.
class ColourMarks : public QWidget {
 public:
  ColourMarks(const game::Form1& form, QWidget* view);

  bool on() const { return on_; }
  void setOn(bool on);
  // The cues beside the marks, shown only with them.
  bool cuesOn() const { return cuesOn_; }
  void setCuesOn(bool on);
  // After every handler: the blocks, swatches or bars may have changed.
  void refresh();
  const std::vector<Mark>& marks() const { return marks_; }
  const std::vector<Cue>& cues() const { return cues_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const game::Form1& form_;
  std::vector<Mark> marks_;
  std::vector<Cue> cues_;
  bool on_ = false;
  bool cuesOn_ = false;
};

}  // namespace porteno
