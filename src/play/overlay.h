// What the play aids draw over the window, as filled rectangles in display
// colours: the cut cursor's crosshair, the cut guide, the colour marks and the
// cues beside them. Both front ends fill exactly these pixels and no others.
#pragma once

#include <cstdint>
#include <vector>

namespace game {
class Form1;
}

namespace play {

// A rectangle of whole pixels filled with a display colour (forms::DisplayColour).
struct Fill {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::uint8_t colour = 0;
  bool operator==(const Fill&) const = default;
};
using Fills = std::vector<Fill>;

// A box of whole pixels: left and top included, width and height in pixels.
struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int right() const { return left + width - 1; }
  int bottom() const { return top + height - 1; }
  bool contains(int x, int y) const { return x >= left && x <= right() && y >= top && y <= bottom(); }
  bool operator==(const Box&) const = default;
};

// --- The colour marks -----------------------------------------------------------

// A symbol spans at most this many pixels each way around its centre.
inline constexpr int kMarkSize = 11;

struct Mark {
  enum class Where { Block, Swatch, Gauge };
  Where where;
  int index;   // block slot, or swatch / bar number 0..5
  int colour;  // colour index 0..5
  int x;       // the centre
  int y;
  bool operator==(const Mark&) const = default;
};

// Every mark the game's state asks for now: each block large enough to
// hold one, each visible swatch, the foot of each gauge bar.
std::vector<Mark> marksFor(const game::Form1& form);

// The symbol of colour index 0..5 centred on (x, y): circle, triangle,
// square, diamond, diagonal cross, star; black outlines on a white face.
void markFills(int colour, int x, int y, Fills& out);

// The cues that need no colour beside the marks: a block too thin for a mark
// carries a row of colour-index-plus-one dots along its middle, in groups
// (one dot blue ... six yellow); a figure inside the band a tick at its left;
// the goal line two black arrowheads at its ends.
struct Cue {
  enum class Kind { Dots, Tick, GoalLine };
  Kind kind;
  int index;  // block slot, figure number 0..5, or 0 for the goal line
  Box area;   // the block's inside, the tick's box, or the goal line's span
  int count;  // dots in a group; 0 otherwise
  bool operator==(const Cue&) const = default;
};
std::vector<Cue> cuesFor(const game::Form1& form);
void cueFills(const Cue& cue, Fills& out);

// --- The cut cursor and the cut guide ---------------------------------------------

// The crosshair reaches this far from its centre pixel, which stays open.
inline constexpr int kCrosshairReach = 7;
void crosshairFills(int x, int y, Fills& out);
// The box the crosshair's fills lie in.
Box crosshairBox(int x, int y);

// Where a cut at a point would fall: the block it cuts, the point, the
// cut's direction and the next colour's face.
struct Guide {
  bool shown = false;
  Box block;  // the block's outline, edges included
  int x = 0;
  int y = 0;
  bool vertical = false;
  std::uint8_t colour = 0;
  bool operator==(const Guide&) const = default;
};
// Shown only where a press would cut.
Guide guideAt(const game::Form1& form, int x, int y);
// A strip of the next colour on the side that takes it, then the line itself
// in black and white dashes, three pixels each, so it shows on every face.
void guideFills(const Guide& guide, Fills& out);

}  // namespace play
