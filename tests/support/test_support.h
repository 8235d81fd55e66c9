// Helpers shared by the core tests: a reference raster that follows the
// drawing convention, expected pictures built from the layout and drawing
// rules, a snapshot of everything a handler could touch, and a fixture.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "fakes.h"
#include "forms/colours.h"
#include "game/form1.h"

namespace testing_support {

// Display colour numbers as the drawing rules name them.
inline constexpr std::uint8_t kBlack = forms::kBlack;
inline constexpr std::uint8_t kBackground = forms::kLightGrey;
inline constexpr std::uint8_t kDarkGrey = forms::kDarkGrey;
inline constexpr std::uint8_t kLightBlue = forms::kLightBlue;
inline constexpr std::uint8_t kLightRed = forms::kLightRed;
inline constexpr std::uint8_t kLightYellow = forms::kLightYellow;
inline constexpr std::uint8_t kWhite = forms::kWhite;

// An inclusive rectangle of board units.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

game::Block blockOf(Rect r, int colour);

// The expected picture. Writes outside the raster are dropped, so the
// expectation clips the way the window does.
class Picture {
 public:
  Picture(int width, int height, std::uint8_t background = kBackground);
  // The picture currently on a surface: the "before" of a change.
  static Picture copyOf(const forms::Surface& surface);

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint8_t at(int x, int y) const;
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  void set(int x, int y, std::uint8_t colour);

  // A box covering both corners and everything between, in either order.
  void fill(int x1, int y1, int x2, int y2, std::uint8_t colour);
  // The four edges of that box.
  void outline(int x1, int y1, int x2, int y2, std::uint8_t colour);
  // Horizontal or vertical only: the start point up to, not including, the end.
  void line(int x1, int y1, int x2, int y2, std::uint8_t colour);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

// The bounding box of the areas written since the last take; the second
// takes them.
forms::PixelRect dirtyBounds(const forms::Surface& surface);
forms::PixelRect takeDirtyBounds(forms::Surface& surface);

// Pixel-by-pixel comparison; the message lists the first differences.
::testing::AssertionResult SamePicture(const forms::Surface& actual, const Picture& expected);

// --- Expected pictures --------------------------------------------------------

// The new-game layout worked out from the board rules for a client area and
// four random numbers.
struct Layout {
  int boardLeft = 0;
  int boardTop = 0;
  int boardRight = 0;
  int boardBottom = 0;
  int cutX = 0;
  int cutY = 0;
  int cutX2 = 0;
  int cutY2 = 0;
  std::array<Rect, 7> slot{};  // slots 1 to 6; [0] unused
  std::array<double, 6> area{};
  double boardArea = 0;
};
Layout layoutFor(int clientWidth, int clientHeight, std::array<double, 4> numbers);

// Nearest integer of area in 1/1200 of the board, a half going up; 0 for a
// board without area.
int shareOf(double area, double boardArea);
std::array<int, 6> sharesOf(const std::array<double, 6>& areas, double boardArea);
int barHeight(int share);

void paintFace(Picture& p, Rect r, int colourIndex);
void paintBoardFrame(Picture& p, int boardLeft, int boardTop, int boardRight, int boardBottom);
// The Under zone and the gauge frame, drawn once per game.
void paintGaugeBase(Picture& p, int boardRight, int boardBottom);
// Over zone, scale field, scale lines and the six bars.
void paintStatus(Picture& p, int boardRight, int boardBottom, const std::array<int, 6>& shares);
Picture expectedNewGame(int clientWidth, int clientHeight, const Layout& layout);

// The cut drawing tables; `before` is the hit block before the cut.
void paintVerticalCut(Picture& p, Rect before, int x, int nextColour);
void paintHorizontalCut(Picture& p, Rect before, int y, int nextColour);

// The merge drawing of the region count over the given blocks in slot
// order; returns the count (blocks minus merged pairs).
int paintMerges(Picture& p, const std::vector<game::Block>& blocks);
// The same count without drawing.
int regionCount(const std::vector<game::Block>& blocks);

// --- State ----------------------------------------------------------------------

// Everything a handler of Form1 could change, and the host's record of it.
struct Snapshot {
  std::vector<game::Block> slots;
  std::array<double, 6> areas{};
  float boardLeft = 0, boardTop = 0, boardRight = 0, boardBottom = 0, boardArea = 0;
  int blockCount = 0, nextColour = 0, figuresHidden = 0, clickX = 0, clickY = 0, minimizedFlag = 0;
  int surfaceWidth = 0, surfaceHeight = 0;
  std::vector<std::uint8_t> pixels;
  forms::PixelRect dirty;
  std::array<std::string, 6> figureCaption;
  std::array<int, 6> figureColour{};
  std::string statusCaption;
  int statusColour = 0;
  std::array<int, 6> swatchLeft{}, swatchWidth{};
  std::array<bool, 6> swatchVisible{};
  bool image2Visible = false;
  int image2Left = 0, image2Top = 0;
  bool numericChecked = false;
  int beeps = 0, quits = 0, busyOn = 0, busyOff = 0, dialogsCreated = 0, dialogsShown = 0;
  std::vector<std::string> log;
  int numbersDrawn = 0;
};
Snapshot snapshotOf(const game::Form1& form, const FakeHost& host, const ScriptedRandom& random);
// The names of the fields that differ, with both values; empty when equal.
std::string differences(const Snapshot& before, const Snapshot& after);
// The same, with the given fields free to change.
template <typename... Types>
std::string differencesBesides(const Snapshot& before, Snapshot after, Types Snapshot::*... mayChange) {
  ((after.*mayChange = before.*mayChange), ...);
  return differences(before, after);
}

std::vector<game::Block> blocksInPlay(const game::Form1& form);
// Every unit square of the board lies in exactly one block, and no block
// reaches outside it.
::testing::AssertionResult TilesBoard(const std::vector<game::Block>& blocks, int boardLeft, int boardTop,
                                      int boardRight, int boardBottom);
// Which swatch is raised (left 360, width 25), -1 unless exactly one is and
// the other five are lowered (left 368, width 17).
int raisedSwatch(const game::Form1& form);

// A point that cuts: the centre of the largest block that may be cut now.
// Returns false when there is none.
bool findCut(const game::Form1& form, int& x, int& y);

// --- Fixture --------------------------------------------------------------------

class GameTest : public ::testing::Test {
 protected:
  FakeHost host;
  ScriptedRandom random;
  game::Form1 form{host, random};

  // Start-up and the first resize, with the layout's four random numbers.
  void start(std::array<double, 4> numbers = {0, 0, 0, 0}, int width = 451, int height = 353);
  void press(double x, double y, int button = game::kLeftButton) { form.Form_MouseDown(button, 0, x, y); }
  // A cut somewhere; fails the test when no block can be cut.
  void cutAnywhere();
  Snapshot snap() const { return snapshotOf(form, host, random); }
  // Replaces the blocks in play by these, in slots 1, 2, ...
  void setTable(const std::vector<game::Block>& blocks);
};

}  // namespace testing_support
