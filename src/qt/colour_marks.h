// Black-and-white symbols that tell the six colours apart without colour,
// drawn as the play layer gives them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <vector>

#include "play/play.h"

class QPainter;

namespace game {
class Form1;
}

namespace porteno {

// The symbol of colour index 0..5, centred on `centre`, at most kMarkSize
// pixels each way: circle, triangle, square, diamond, diagonal cross, star.
void drawMark(QPainter& painter, int colourIndex, QPoint centre);
inline constexpr int kMarkSize = play::kMarkSize;

// The layer's marks and cues in Qt's terms.
struct Mark {
  using Where = play::Mark::Where;
  Where where;
  int index;   // block slot, or swatch / bar number 0..5
  int colour;  // colour index 0..5
  QPoint centre;
};
std::vector<Mark> marksFor(const game::Form1& form);

struct Cue {
  using Kind = play::Cue::Kind;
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
  ColourMarks(play::Play& play, QWidget* view);

  bool on() const { return play_.marksOn(); }
  void setOn(bool on);
  // The cues beside the marks, shown only with them.
  bool cuesOn() const { return play_.cuesOn(); }
  void setCuesOn(bool on);
  // After every handler: the blocks, swatches or bars may have changed.
  void refresh();
  const std::vector<Mark>& marks() const { return marks_; }
  const std::vector<Cue>& cues() const { return cues_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  play::Play& play_;
  std::vector<Mark> marks_;
  std::vector<Cue> cues_;
  play::Fills fills_;
};

}  // namespace porteno
