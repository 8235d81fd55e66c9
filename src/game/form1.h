// The main window's game: the block table, the layout, the cut, the gauge,
// the region count and the event handlers that route into them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "forms/colours.h"
#include "forms/controls.h"
#include "forms/host.h"
#include "forms/random.h"
#include "forms/surface.h"
#include "forms/texts.h"

namespace game {

// A rectangle of the board in one of the six colours. The edges are the
// block's black outline; all values are whole numbers held as floats.
struct Block {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  float colour = 0;  // colour index 0..5

  bool operator==(const Block& other) const = default;
};

// Stops the program: an index the game's own rules keep in range was not.
// Reaching memory it does not own would be worse than stopping.
[[noreturn]] void indexOutOfRange(const char* what, int index);

// `index` when first <= index <= last; stops the program otherwise.
inline int checkedIndex(int index, int first, int last, const char* what) {
  if (index < first || index > last) indexOutOfRange(what, index);
  return index;
}

// Slots 1 to 199; there is no slot 0. An out-of-range slot is a programming
// error and stops the program rather than touch memory it does not own.
class BlockSlots {
 public:
  static constexpr int kSlots = 199;

  Block& operator()(int slot);
  const Block& operator()(int slot) const;
  void clear() { slots_.fill(Block{}); }

 private:
  std::array<Block, kSlots> slots_{};
};

// The gauge strip right of the board, in units from the board's right and
// bottom edges (upward for the heights). From the bottom: the Under zone,
// drawn once a game; the scale field with its 21 lines, the middle one the
// goal; the Over zone. The bars stand on a base inside the Under zone.
struct GaugeStrip {
  int left = 9;           // the zones' left edge
  int width = 99;         // the zones span left .. left + width
  int underBottom = 126;  // the Under zone's bottom edge
  int zoneHeight = 45;    // the Under and Over zones
  int scaleBottom = 172;  // scale line 0
  int scaleStep = 3;      // a share unit on the scale
  int scaleLines = 20;    // the last line's number; line scaleLines / 2 is the goal
  int barBase = 151;
  int barLeft = 12;  // bar k stands at barLeft + barPitch * k
  int barPitch = 16;
  int barWidth = 12;
  int barLowest = 20;    // the height below the band
  int barHighest = 100;  // the height above it

  int scaleTop() const { return scaleBottom + scaleStep * scaleLines; }  // the Over zone's bottom
  int overTop() const { return scaleTop() + zoneHeight; }
};
inline constexpr GaugeStrip kGauge;

// Mouse buttons as the press handler receives them.
enum MouseButton : std::int16_t { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

class Form1 {
 public:
  // The reference client area, in pixels.
  static constexpr int kClientWidth = 451;
  static constexpr int kClientHeight = 353;
  // blockCount reads this once a press found every slot taken.
  static constexpr int kBlockLimit = BlockSlots::kSlots + 1;

  Form1(forms::Host& host, forms::RandomSource& random,
        const forms::TextTable& texts = forms::TextTable::builtIn());
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // --- Game state ---------------------------------------------------------
  BlockSlots BlockTable;
  std::array<double, 6> ColourArea{};
  float boardLeft = 0;
  float boardTop = 0;
  float boardRight = 0;
  float boardBottom = 0;
  float boardArea = 0;
  std::int16_t blockCount = 0;
  std::int16_t nextColour = 9;
  std::int16_t figuresHidden = 0;
  std::int16_t clickX = 0;
  std::int16_t clickY = 0;
  std::int16_t minimizedFlag = 0;

  // --- The window's make-up ----------------------------------------------
  forms::Surface surface;
  forms::ImageBox Image2;
  std::array<forms::ImageBox, 2> Image1;  // 0 "Under", 1 "Over"
  forms::Label Label2;
  std::array<forms::Label, 6> Label1;
  std::array<forms::Shape, 6> Shape1;
  forms::MenuItem z_start;
  forms::MenuItem z_end;
  forms::MenuItem z_numeric;
  forms::MenuItem z_about;

  // --- Routines -----------------------------------------------------------
  void NewGame();
  void PlaceBlock(float left, float top, float right, float bottom, std::int16_t n);
  void SplitAt();
  void ShowStatus();
  void CountAreas();

  // The slot of the block a press at (x, y) would cut, 0 when it cuts none:
  // the first block in slot order with the point strictly inside, not
  // within 4 units of an edge, and not already in the next colour. The block
  // limit is the press's business, not this rule's.
  int CuttableSlotAt(float x, float y) const;

  // The slots holding blocks, 1 to this: past the block limit blockCount
  // reads one more than there are slots.
  int BlocksInUse() const;
  // Whether a cut still finds a slot for its new block.
  bool HasFreeSlot() const { return blockCount + 1 < kBlockLimit; }
  // Whether a press at x is heard at all: not once the limit was said, nor
  // right of a guard some way past the board.
  bool HearsPressAt(double x) const {
    return blockCount != kBlockLimit && x <= static_cast<double>(boardLeft) + static_cast<double>(boardRight);
  }
  // A block wider than tall is cut by a vertical line, any other across.
  static bool CutsVertically(const Block& block);
  // What a left press at (x, y) comes to: a cut; nothing at all; or, with
  // every slot taken, the beep and the limit caption instead of the cut.
  enum class Press { Cuts, Ignored, SaysLimit };
  Press LeftPressAt(double x, double y) const;
  // The colour index (0..5) the next cut gives its new block.
  int NextColourIndex() const { return nextColour - forms::kLightBlue; }
  // Whether a figure on show reads within the goal band.
  static bool FigureInBand(const forms::Label& figure);

  // --- Event handlers -----------------------------------------------------
  void Form_Load();
  // Resized, minimized or restored; the client area in pixels.
  void Form_Resize(int clientWidth, int clientHeight);
  // The main window became active again inside the program.
  void Form_Activate();
  void Form_MouseDown(int button, int shift, double x, double y);
  void Image2_Click();
  void Label2_Click();
  void z_start_Click();
  void z_end_Click();
  void z_numeric_Click();
  void z_about_Click();

 private:
  // NewGame's steps.
  bool KeepsGameThroughMinimize();
  void LayOutBoard();
  void DealBlocks();
  void DrawGaugeFrame();

  // SplitAt's steps.
  bool TakeNewSlot();
  void DrawCut(const Block& before, bool vertical);
  void ApplyCut(Block& cut, const Block& before, bool vertical, float x, float y);

  // Raises the swatch of `next` (a display colour, 9..14) in place of the
  // swatch now raised, and makes it the next colour.
  void MoveSwatchMark(int next);

  // ShowStatus's steps.
  long long ShareOf(int k) const;
  void ShowFigure(int k, long long share);
  bool AllFiguresInBand() const;
  void DrawGauge(const std::array<int, 6>& barHeights);
  void DrawGaugeOnce(const std::array<int, 6>& barHeights);
  void DrawBar(int k, int height);
  void AnnounceSolved();

  // The block face of colour index k on a rectangle.
  void DrawFace(int left, int top, int right, int bottom, int k);
  // Two blocks of one colour whose edges meet, `first` left of `second`
  // (`side`) or above it: where the edges overlap, the black line between
  // them is painted over, and the two count as one region.
  bool JoinAlongEdge(const Block& first, const Block& second, bool side);
  std::string NumberText(long long value) const;

  forms::Host& host_;
  forms::RandomSource& random_;
  const forms::TextTable& texts_;

  // Where the gauge was last drawn and with which bars: while nothing else
  // has drawn over it, only the bars that change are drawn again.
  struct GaugeShown {
    int left = 0;
    int bottom = 0;
    std::array<int, 6> barHeights{};
  };
  GaugeShown gaugeShown_;
};

}  // namespace game
