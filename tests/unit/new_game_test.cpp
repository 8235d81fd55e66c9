// Start-up, the new-game layout and its picture, the swatch reset and the
// guard that keeps a game alive across minimize and restore.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

using namespace testing_support;
using forms::WindowState;

// Starts games on clients of various sizes with scripted random numbers and compares blocks,
// colour totals, labels and pixels with values worked out by hand or by layoutFor() and
// expectedNewGame(). Form_Load() resets the state and centres the window, and the first
// Form_Resize() makes the layout. Later resizes, the new-game command and activation go through a
// guard around minimizing, which the parameterised cases walk through step by step. A layout draws
// four numbers, so random.drawn tells whether one took place.
class NewGameTest : public GameTest {};

TEST_F(NewGameTest, ZeroNumbersOnTheReferenceClient) {
  start({0, 0, 0, 0});

  EXPECT_EQ(form.boardLeft, 7);
  EXPECT_EQ(form.boardTop, 7);
  EXPECT_EQ(form.boardRight, 338);
  EXPECT_EQ(form.boardBottom, 346);
  // (451 - 121) * (353 - 15) = 330 * 338, one unit less each way than the board's own span of 331
  // by 339.
  EXPECT_EQ(form.boardArea, 111540);
  EXPECT_EQ(form.blockCount, 6);
  EXPECT_EQ(form.nextColour, forms::kLightBlue);

  // cutX 82, cutY 84, cutX2 18, cutY2 19: none of them offset by the board's origin.
  const std::vector<game::Block> expected = {
      {7, 84, 18, 346, 0}, {18, 84, 82, 346, 1},  {82, 7, 338, 19, 2},
      {7, 7, 82, 84, 3},   {82, 84, 338, 346, 4}, {82, 19, 338, 84, 5},
  };
  EXPECT_EQ(blocksInPlay(form), expected);
  // A block that stops short of the right or bottom edge of the board counts one unit less in that
  // direction. Colour 0 has (18 - 7 - 1) * (346 - 84) = 2620; colour 4 touches both edges and has
  // the full 256 * 262 = 67072.
  EXPECT_EQ(form.ColourArea, (std::array<double, 6>{2620, 16506, 2816, 5624, 67072, 16384}));
  EXPECT_TRUE(TilesBoard(blocksInPlay(form), 7, 7, 338, 346));

  // Each figure is the colour's share of boardArea in 1200ths, less 200, so that an even sixth
  // reads 0. Colour 0 gives 2620 / 111540 * 1200 = 28.2 and so -172; colour 4 gives 721.6, rounded
  // to 722, and so 522.
  const std::array<const char*, 6> figures = {"-172", "-22", "-170", "-139", "522", "-24"};
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(form.Label1[k].caption(), figures[k]) << "colour " << k;
    EXPECT_EQ(form.Label1[k].textColour(), kDarkGrey) << "colour " << k;
  }
  EXPECT_EQ(form.Label2.caption(), " 0_click");
  EXPECT_EQ(form.Label2.textColour(), kLightBlue);
  EXPECT_EQ(host.busyOn, 1);
  EXPECT_EQ(host.busyOff, 1);
  EXPECT_FALSE(host.busy);
  EXPECT_EQ(host.dialogsShown, 0);

  EXPECT_TRUE(SamePicture(form.surface, expectedNewGame(451, 353, layoutFor(451, 353, {0, 0, 0, 0}))));
}

// Neighbouring pixels are checked together so that an edge one pixel off is caught: at y 144, x
// 446 is still red and 447 is already the frame, and the bar at x 420 changes colour at each of y
// 94, 95 and 96.
TEST_F(NewGameTest, GaugeLandmarksAtTheReferenceSize) {
  start({0, 0, 0, 0});
  const forms::Surface& s = form.surface;
  // Frame from (346, 68) to (447, 221).
  for (auto [x, y] : {std::pair{346, 68}, {447, 68}, {346, 221}, {447, 221}, {400, 68}, {346, 150}}) {
    EXPECT_EQ(s.pixel(x, y), kBlack) << x << "," << y;
  }
  // Red line at y 144 from x 347 to 446; the scale lines stop short of the frame.
  EXPECT_EQ(s.pixel(347, 144), kLightRed);
  EXPECT_EQ(s.pixel(446, 144), kLightRed);
  EXPECT_EQ(s.pixel(447, 144), kBlack);
  EXPECT_EQ(s.pixel(446, 174), kDarkGrey);
  EXPECT_EQ(s.pixel(446, 173), kWhite);
  // Over zone y 69 to 114, Under zone y 175 to 220, outside the bars.
  EXPECT_EQ(s.pixel(446, 69), kDarkGrey);
  EXPECT_EQ(s.pixel(446, 113), kDarkGrey);
  EXPECT_EQ(s.pixel(446, 175), kDarkGrey);
  EXPECT_EQ(s.pixel(446, 220), kDarkGrey);
  EXPECT_EQ(s.pixel(347, 175), kDarkGrey);
  // Bar 0 stands on y 195 at x 350: white base, shaded left edge, face inside.
  EXPECT_EQ(s.pixel(351, 195), kWhite);
  EXPECT_EQ(s.pixel(350, 190), forms::kBlue);
  EXPECT_EQ(s.pixel(356, 185), forms::kLightBlue);
  EXPECT_EQ(s.pixel(362, 185), kWhite);
  // Colour 4 covers 722/1200 of the board: its bar is 100 high, top at y 95.
  EXPECT_EQ(s.pixel(420, 95), forms::kMagenta);
  EXPECT_EQ(s.pixel(420, 94), kDarkGrey);
  EXPECT_EQ(s.pixel(420, 96), forms::kLightMagenta);
}

// A client size, the four numbers in the order of the cuts, and the result. The expected cutX is
// (0.25 + number / 2) times the board's width; cutX2 is the like fraction, from the third number,
// of cutX - 7; both are rounded down. For Halves this gives 331 * 0.5 = 165.5, so 165, and then
// 158 * 0.5 = 79.
struct LayoutCase {
  const char* name;
  int width, height;
  std::array<double, 4> numbers;
  std::array<int, 4> cuts;  // cutX, cutY, cutX2, cutY2, worked out by hand
  double boardArea;
};

std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.name; }

class LayoutTest : public GameTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, BlocksAreasAndPicture) {
  const LayoutCase& c = GetParam();
  start(c.numbers, c.width, c.height);
  const Layout l = layoutFor(c.width, c.height, c.numbers);
  // The helper is held against the hand-worked cuts before it serves as the measure for the form,
  // so an error in it stops the test here.
  ASSERT_EQ((std::array<int, 4>{l.cutX, l.cutY, l.cutX2, l.cutY2}), c.cuts);

  EXPECT_EQ(form.boardRight, c.width - 113);
  EXPECT_EQ(form.boardBottom, c.height - 7);
  EXPECT_EQ(form.boardArea, c.boardArea);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(form.BlockTable(n), blockOf(l.slot[static_cast<std::size_t>(n)], n - 1)) << "slot " << n;
  }
  EXPECT_EQ(form.ColourArea, l.area);
  EXPECT_TRUE(TilesBoard(blocksInPlay(form), l.boardLeft, l.boardTop, l.boardRight, l.boardBottom));
  EXPECT_TRUE(SamePicture(form.surface, expectedNewGame(c.width, c.height, l)));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutTest,
    ::testing::Values(
        LayoutCase{"Halves", 451, 353, {0.5, 0.5, 0.5, 0.5}, {165, 169, 79, 81}, 111540},
        LayoutCase{
            "NearlyOne", 451, 353, {0.999999, 0.999999, 0.999999, 0.999999}, {248, 254, 180, 185}, 111540},
        LayoutCase{"Mixed", 451, 353, {0.9, 0.1, 0.7, 0.3}, {231, 101, 134, 37}, 111540},
        LayoutCase{"Larger", 600, 500, {0.3, 0.6, 0.9, 0.1}, {192, 267, 129, 78}, 232315},
        LayoutCase{"SmallestSupported", 276, 170, {0.25, 0.75, 0.5, 0.5}, {58, 97, 25, 45}, 24025}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

// Client areas too small for a proper board: the layout may degenerate but
// nothing may crash or draw off the surface.
TEST_F(NewGameTest, TinyClientAreasAreSurvived) {
  struct Size {
    int w, h;
  };
  form.Form_Load();
  // 275 by 169 is one unit below the smallest supported client each way, and 121 by 15 gives a
  // board area of 0. The reference size comes last, to see the form recover from the degenerate
  // layouts before it.
  for (const Size& sz : {Size{121, 15}, Size{0, 0}, Size{1, 1}, Size{120, 14}, Size{130, 40}, Size{275, 169},
                         Size{60, 400}, Size{1500, 20}, Size{121, 600}, Size{451, 353}}) {
    SCOPED_TRACE(::testing::Message() << sz.w << "x" << sz.h);
    random.push({0.5, 0.5, 0.5, 0.5});
    form.surface.takeDirtyRects();
    form.Form_Resize(sz.w, sz.h);
    ASSERT_EQ(form.surface.width(), sz.w);
    ASSERT_EQ(form.surface.height(), sz.h);
    const forms::PixelRect d = dirtyBounds(form.surface);
    if (!d.empty()) {
      EXPECT_GE(d.left, 0);
      EXPECT_GE(d.top, 0);
      EXPECT_LT(d.right, sz.w);
      EXPECT_LT(d.bottom, sz.h);
    }
    EXPECT_EQ(form.boardRight, sz.w - 113);
    EXPECT_EQ(form.boardBottom, sz.h - 7);
    EXPECT_EQ(form.boardArea, static_cast<float>((sz.w - 121) * (sz.h - 15)));
    EXPECT_EQ(form.blockCount, 6);
    EXPECT_EQ(form.nextColour, forms::kLightBlue);
    EXPECT_EQ(raisedSwatch(form), 0);
    // The sign of the area decides, not the size: at 0 by 0 both factors are negative and (0 -
    // 121) * (0 - 15) = 1815 is positive. Where the area is 0 or less, each colour is shown with a
    // share of 0, hence 0 - 200.
    if (form.boardArea <= 0) {
      for (const auto& figure : form.Label1) EXPECT_EQ(figure.caption(), "-200");
    }
    // Presses and the region count must cope with whatever was laid out.
    for (int x = -10; x < sz.w + 10; x += 7) press(x, sz.h / 2);
    form.Label2_Click();
  }
}

TEST_F(NewGameTest, OnlySwatchZeroIsRaisedAfterANewGame) {
  start();
  // Up to seven cuts take the raised swatch once round all six colours and one further. After six
  // cuts swatch 0 is raised already, and the new game must leave it so.
  for (int cuts = 0; cuts < 8; ++cuts) {
    SCOPED_TRACE(::testing::Message() << cuts << " cuts before the new game");
    for (int i = 0; i < cuts; ++i) cutAnywhere();
    ASSERT_EQ(raisedSwatch(form), form.nextColour - 9);
    random.push({0.3, 0.3, 0.3, 0.3});
    form.z_start_Click();
    EXPECT_EQ(form.nextColour, forms::kLightBlue);
    EXPECT_EQ(raisedSwatch(form), 0);
    for (const auto& s : form.Shape1) EXPECT_TRUE(s.visible());
  }
}

TEST_F(NewGameTest, SwatchesMoveOnlyWhileHidden) {
  start();
  // Three cuts raise swatch 3, so the new game has to lower it and raise swatch 0 while the hooks
  // watch.
  for (int i = 0; i < 3; ++i) cutAnywhere();
  std::vector<std::string> faults;
  for (std::size_t k = 0; k < 6; ++k) {
    forms::Shape& s = form.Shape1[k];
    s.changed = [&, k, left = s.left(), width = s.width()]() mutable {
      if ((s.left() != left || s.width() != width) && s.visible())
        faults.push_back("swatch " + std::to_string(k));
      // Kept up to date for hidden moves too; otherwise showing the swatch again in its new place
      // would be reported as a move.
      left = s.left();
      width = s.width();
    };
  }
  form.z_start_Click();
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  EXPECT_EQ(raisedSwatch(form), 0);
}

TEST_F(NewGameTest, LongGameLeavesNoSlotsBehind) {
  start();
  for (int i = 0; i < 60; ++i) cutAnywhere();
  ASSERT_EQ(form.blockCount, 66);
  random.push({0.1, 0.2, 0.3, 0.4});
  form.z_start_Click();
  EXPECT_EQ(form.blockCount, 6);
  // Slots 7 to 66 held blocks of the long game, so a layout that wrote just its six slots and
  // reset blockCount would fail here.
  for (int slot = 7; slot <= game::BlockSlots::kSlots; ++slot) {
    EXPECT_EQ(form.BlockTable(slot), game::Block{}) << "slot " << slot;
  }
  EXPECT_TRUE(TilesBoard(blocksInPlay(form), 7, 7, 338, 346));
}

// A new game owes nothing to the one before: it looks exactly like the same
// layout laid out by a fresh window.
TEST_F(NewGameTest, SecondGameIsIndependentOfTheFirst) {
  start({0.9, 0.1, 0.7, 0.3});
  for (int i = 0; i < 10; ++i) cutAnywhere();
  form.Label2_Click();
  form.z_numeric_Click();
  form.z_numeric_Click();
  random.push({0.5, 0.5, 0.5, 0.5});
  form.z_start_Click();

  FakeHost otherHost;
  ScriptedRandom otherRandom;
  game::Form1 fresh(otherHost, otherRandom);
  otherRandom.push({0.5, 0.5, 0.5, 0.5});
  fresh.Form_Load();
  fresh.Form_Resize(451, 353);

  EXPECT_EQ(random.drawn, 8);
  EXPECT_EQ(blocksInPlay(form), blocksInPlay(fresh));
  EXPECT_EQ(form.ColourArea, fresh.ColourArea);
  EXPECT_EQ(form.surface.pixels(), fresh.surface.pixels());
  EXPECT_TRUE(
      SamePicture(form.surface, expectedNewGame(451, 353, layoutFor(451, 353, {0.5, 0.5, 0.5, 0.5}))));
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(form.Label1[k].caption(), fresh.Label1[k].caption());
  EXPECT_EQ(form.Label2.caption(), " 0_click");
}

// No numbers are pushed for either game, so both layouts come from the seeded generator behind the
// script.
TEST_F(NewGameTest, EachGameDrawsFourFreshNumbers) {
  form.Form_Load();
  form.Form_Resize(451, 353);  // from the seeded fallback
  const std::vector<game::Block> first = blocksInPlay(form);
  form.z_start_Click();
  EXPECT_EQ(random.drawn, 8);
  EXPECT_NE(blocksInPlay(form), first);
}

TEST_F(NewGameTest, StartUpResetsAndCentresBeforeAnyLayout) {
  // These values differ from the start state, so that the resets in Form_Load() show.
  form.nextColour = forms::kLightRed;
  form.figuresHidden = 1;
  std::vector<std::pair<int, int>> image2Moves;  // (left, top) after each change
  form.Image2.changed = [&] { image2Moves.emplace_back(form.Image2.left(), form.Image2.top()); };
  host.window = {1380, 600, 6885, 6015};
  host.screenW = 19200;
  host.screenH = 10801;

  form.Form_Load();

  EXPECT_EQ(random.clockSeeds, 1);
  EXPECT_EQ(random.drawnAtSeed, 0);
  EXPECT_EQ(random.drawn, 0) << "the layout waits for the first resize";
  EXPECT_EQ(form.blockCount, 0);
  EXPECT_EQ(form.nextColour, forms::kLightBlue);
  EXPECT_EQ(form.figuresHidden, 0);
  // The expected position is 6157.5 and 2393: the half is kept, not rounded.
  EXPECT_DOUBLE_EQ(host.window.left, (19200 - 6885) / 2.0);
  EXPECT_DOUBLE_EQ(host.window.top, (10801 - 6015) / 2.0);
  EXPECT_EQ(image2Moves, (std::vector<std::pair<int, int>>{{8, 7}, {7, 7}})) << "top first, then left";
  EXPECT_FALSE(form.Image2.visible());
  EXPECT_TRUE(form.z_numeric.checked());

  random.push({0, 0, 0, 0});
  form.Form_Resize(451, 353);
  EXPECT_EQ(form.blockCount, 6);
  EXPECT_EQ(random.drawn, 4);
  EXPECT_EQ(raisedSwatch(form), 0);
}

TEST_F(NewGameTest, StartUpRestoresTheFiguresOption) {
  form.figuresHidden = 1;
  form.Form_Load();
  form.Form_Resize(451, 353);
  for (const auto& figure : form.Label1) EXPECT_NE(figure.textColour(), kWhite);
}

// --- The minimize guard -------------------------------------------------------

enum class Event { Resize, Start, Activate };

// One event delivered in a given window state. laysOut tells whether it must start a new game,
// flagAfter what minimizedFlag must hold when it is done.
struct GuardStep {
  WindowState state;
  Event event;
  bool laysOut;
  int flagAfter;
};

struct GuardCase {
  const char* name;
  std::vector<GuardStep> steps;
};

std::ostream& operator<<(std::ostream& os, const GuardCase& c) { return os << c.name; }

class MinimizeGuard : public GameTest, public ::testing::WithParamInterface<GuardCase> {};

constexpr auto N = WindowState::Normal;
constexpr auto M = WindowState::Minimized;
constexpr auto X = WindowState::Maximized;

// The steps of a case share one form, so each starts from the flag the last one left. A minimized
// step does not lay out and leaves the flag at 1. In the normal state a raised flag uses up one
// event, which clears it, and the next one lays out. A maximized step lays out and leaves the flag
// as it is.
TEST_P(MinimizeGuard, LaysOutOnlyWhenItShould) {
  start();
  cutAnywhere();  // a game in progress, so that a new layout shows
  int step = 0;
  for (const GuardStep& s : GetParam().steps) {
    SCOPED_TRACE(::testing::Message() << "step " << ++step);
    host.state = s.state;
    form.surface.takeDirtyRects();
    const Snapshot before = snap();
    switch (s.event) {
      case Event::Resize:
        form.Form_Resize(451, 353);
        break;
      case Event::Start:
        form.z_start_Click();
        break;
      case Event::Activate:
        form.Form_Activate();
        break;
    }
    EXPECT_EQ(form.minimizedFlag, s.flagAfter);
    if (s.laysOut) {
      EXPECT_EQ(random.drawn, before.numbersDrawn + 4);
      EXPECT_EQ(form.blockCount, 6);
      // This brings a seventh block again, so that a layout in the next step would show.
      cutAnywhere();
    } else {
      EXPECT_EQ(differencesBesides(before, snap(), &Snapshot::minimizedFlag), "");
    }
  }
}

// The flag is cleared by whichever event comes first in the normal state. In
// ActivationTakesTheRestoresPlace that is the activation, so the resize after it lays out. In
// RestoreToMaximizedLaysOutAndKeepsTheFlag the flag outlives the maximized layout and uses up the
// later return to normal.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MinimizeGuard,
    ::testing::Values(
        GuardCase{"MinimizeRestoreKeepsTheGame",
                  {{M, Event::Resize, false, 1}, {N, Event::Resize, false, 0}, {N, Event::Start, true, 0}}},
        GuardCase{"RestoreToMaximizedLaysOutAndKeepsTheFlag",
                  {{M, Event::Resize, false, 1},
                   {X, Event::Resize, true, 1},
                   {N, Event::Resize, false, 0},
                   {N, Event::Resize, true, 0}}},
        GuardCase{"MaximizeFromNormal", {{X, Event::Resize, true, 0}, {N, Event::Resize, true, 0}}},
        GuardCase{"MinimizedTwice",
                  {{M, Event::Resize, false, 1}, {M, Event::Resize, false, 1}, {N, Event::Resize, false, 0}}},
        GuardCase{"NewGameCommandWhileMinimized",
                  {{M, Event::Resize, false, 1},
                   {M, Event::Start, false, 1},
                   {N, Event::Resize, false, 0},
                   {N, Event::Start, true, 0}}},
        GuardCase{
            "ActivationAfterRestore",
            {{M, Event::Resize, false, 1}, {N, Event::Resize, false, 0}, {N, Event::Activate, true, 0}}},
        GuardCase{
            "ActivationTakesTheRestoresPlace",
            {{M, Event::Resize, false, 1}, {N, Event::Activate, false, 0}, {N, Event::Resize, true, 0}}},
        GuardCase{"MinimizeMaximizeMinimizeRestore",
                  {{M, Event::Resize, false, 1},
                   {X, Event::Resize, true, 1},
                   {M, Event::Resize, false, 1},
                   {N, Event::Resize, false, 0}}}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

}  // namespace
