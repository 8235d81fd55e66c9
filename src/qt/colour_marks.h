// Black-and-white symbols that tell the six colours apart without colour.
#pragma once

#include <QPoint>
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

// Draws the marks above the board and the controls; the board's raster and
// the controls beneath are left as they are, and the mouse goes through.
class ColourMarks : public QWidget {
 public:
  ColourMarks(const game::Form1& form, QWidget* view);

  bool on() const { return on_; }
  void setOn(bool on);
  // After every handler: the blocks, swatches or bars may have changed.
  void refresh();
  const std::vector<Mark>& marks() const { return marks_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const game::Form1& form_;
  std::vector<Mark> marks_;
  bool on_ = false;
};

}  // namespace porteno
