// The mouse press filter and the menu and control handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

using namespace testing_support;

// Plays mouse presses and menu, picture and label clicks against a freshly started game and checks
// what each one changes. The fixture starts the game and empties the list of dirty rectangles, so
// drawing done by the layout is not taken for drawing done by the event. Events that should have
// no effect are judged by comparing snapshots taken before and after. Tests that need a known
// block start a new game, which brings back the first colour, and then put in a table of their
// own.
class EventsTest : public GameTest {
 protected:
  void SetUp() override {
    start();
    form.surface.takeDirtyRects();
  }
};

TEST_F(EventsTest, OnlyTheLeftButtonCuts) {
  // (200, 200) would cut the lower-right block.
  for (int button : {2, 4, 0, 3, 5, 7}) {
    for (auto [x, y] : {std::pair{200.0, 200.0}, {50.0, 200.0}, {82.0, 84.0}, {400.0, 30.0}}) {
      SCOPED_TRACE(::testing::Message() << "button " << button << " at " << x << "," << y);
      const Snapshot before = snap();
      press(x, y, button);
      EXPECT_EQ(differences(before, snap()), "");
    }
  }
  // The same point with the left button adds a seventh block, so the refusals above come from the
  // button and not from the place.
  press(200, 200, game::kLeftButton);
  EXPECT_EQ(form.blockCount, 7);
}

// A block laid into the strip right of the board shows which presses the
// handler passes on: those at x up to boardLeft + boardRight = 345, before rounding.
TEST_F(EventsTest, PressesRightOfBoardLeftPlusBoardRightAreIgnored) {
  struct Case {
    double x;
    bool reachesCut;
  };
  // 344.6 and 345.4 both round to 345, yet the second is refused because the limit is compared
  // with the unrounded x.
  for (const Case& c : {Case{345.0, true}, Case{344.6, true}, Case{345.4, false}, Case{345.000001, false},
                        Case{346.0, false}, Case{400.0, false}}) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x);
    form.z_start_Click();
    setTable({{7, 7, 338, 346, 3}, {340, 100, 440, 180, 2}});
    form.surface.takeDirtyRects();
    const Snapshot before = snap();
    press(c.x, 150);
    if (c.reachesCut) {
      EXPECT_EQ(form.blockCount, 3);
      // The press at 344.6 also cuts at the rounded 345. The left part, 340 to 345, becomes the
      // new block, with colour 0 as the first cut of a game.
      EXPECT_EQ(form.BlockTable(3), (game::Block{340, 100, 345, 180, 0}));
    } else {
      EXPECT_EQ(differences(before, snap()), "") << "not even clickX may change";
    }
  }
}

// The negative points lie outside the board, so the rounded point is stored even when nothing is
// cut. Rounding halves away from zero would give 105 for 104.5 and -3 for -2.5.
TEST_F(EventsTest, PressPointRoundsHalfToEven) {
  struct Case {
    double v;
    int rounded;
  };
  for (const Case& c :
       {Case{104.5, 104}, Case{105.5, 106}, Case{104.49, 104}, Case{104.51, 105}, Case{2.5, 2}, Case{3.5, 4},
        Case{-0.5, 0}, Case{-1.5, -2}, Case{-2.5, -2}, Case{0.49999, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.v);
    press(c.v, c.v);
    EXPECT_EQ(form.clickX, c.rounded);
    EXPECT_EQ(form.clickY, c.rounded);
    random.push({0, 0, 0, 0});
    form.z_start_Click();
  }
}

// The cut uses the rounded point: 103.5 becomes 104 and passes the margin,
// 102.5 becomes 102 and does not.
TEST_F(EventsTest, CutHappensAtTheRoundedPoint) {
  struct Case {
    double x;
    int cutAt;  // 0: refused
  };
  // The block starts at x 100, so 104 leaves four units to its left and is cut, while 103.49
  // becomes 103, leaves three and is refused.
  for (const Case& c :
       {Case{103.5, 104}, Case{102.5, 0}, Case{103.49, 0}, Case{104.5, 104}, Case{105.5, 106}}) {
    SCOPED_TRACE(::testing::Message() << c.x);
    form.z_start_Click();
    setTable({{100, 50, 200, 90, 2}});
    press(c.x, 70.4);
    if (c.cutAt == 0) {
      EXPECT_EQ(form.blockCount, 1);
    } else {
      EXPECT_EQ(form.BlockTable(2), (game::Block{100, 50, static_cast<float>(c.cutAt), 90, 0}));
    }
  }
}

TEST_F(EventsTest, FiguresToggleTwiceRestoresFiguresAndCheckMark) {
  cutAnywhere();
  form.Label2_Click();
  ASSERT_EQ(form.Label2.caption(), " 7 Areas");
  const Snapshot shown = snap();

  form.z_numeric_Click();
  EXPECT_EQ(form.figuresHidden, 1);
  EXPECT_FALSE(form.z_numeric.checked());
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(form.Label1[k].textColour(), kWhite);
    EXPECT_EQ(form.Label1[k].caption(), shown.figureCaption[k]) << "hidden figures keep their text";
  }
  EXPECT_EQ(form.Label2.caption(), " 1_click") << "the status refresh brings the click counter back";
  EXPECT_EQ(form.Label2.textColour(), kLightBlue);

  form.z_numeric_Click();
  EXPECT_EQ(form.figuresHidden, 0);
  EXPECT_TRUE(form.z_numeric.checked());
  EXPECT_EQ(snap().figureColour, shown.figureColour);
  EXPECT_EQ(snap().figureCaption, shown.figureCaption);
}

TEST_F(EventsTest, TitlePictureCoversAndUncoversTheBoardUnchanged) {
  cutAnywhere();
  form.surface.takeDirtyRects();
  const Snapshot before = snap();

  form.z_about_Click();
  EXPECT_TRUE(form.Image2.visible());
  EXPECT_EQ(form.Image2.left(), 7);
  EXPECT_EQ(form.Image2.top(), 7);
  Snapshot shown = snap();
  EXPECT_TRUE(shown.dirty.empty()) << "showing the picture draws nothing on the board";

  // A second call while the picture is up changes nothing: the command opens the picture and does
  // not toggle it. The click on the picture is what closes it.
  form.z_about_Click();
  EXPECT_EQ(differences(shown, snap()), "");

  form.Image2_Click();
  EXPECT_FALSE(form.Image2.visible());
  EXPECT_EQ(differences(before, snap()), "");
}

TEST_F(EventsTest, EndQuitsAndChangesNothingElse) {
  Snapshot before = snap();
  form.z_end_Click();
  EXPECT_EQ(host.quits, 1);
  Snapshot after = snap();
  after.quits = before.quits;
  // The quit leaves one entry at the end of the log. Taking off just that one makes any further
  // entry show up as a difference.
  after.log.pop_back();
  EXPECT_EQ(differences(before, after), "");
}

TEST_F(EventsTest, NewGameCommandWorksAfterMinimizeAndRestore) {
  cutAnywhere();
  host.state = forms::WindowState::Minimized;
  form.Form_Resize(451, 353);
  host.state = forms::WindowState::Normal;
  form.Form_Resize(451, 353);
  ASSERT_EQ(form.blockCount, 7) << "minimize and restore keep the game";
  random.push({0.5, 0.5, 0.5, 0.5});
  form.z_start_Click();
  EXPECT_EQ(form.blockCount, 6);
  // Four numbers for the first layout and four for this one; the two resizes drew none.
  EXPECT_EQ(random.drawn, 8);
  EXPECT_TRUE(
      SamePicture(form.surface, expectedNewGame(451, 353, layoutFor(451, 353, {0.5, 0.5, 0.5, 0.5}))));
}

TEST_F(EventsTest, StatusLabelClickCountsRegions) {
  const Snapshot before = snap();
  form.Label2_Click();
  EXPECT_EQ(form.Label2.caption(), " 6 Areas");
  EXPECT_EQ(form.Label2.textColour(), kLightRed);
  // The first pair comes from the layout at start-up, the second from counting the regions.
  EXPECT_EQ(host.log, (std::vector<std::string>{"busy+", "busy-", "busy+", "busy-"}));
  EXPECT_EQ(differencesBesides(before, snap(), &Snapshot::statusCaption, &Snapshot::statusColour,
                               &Snapshot::busyOn, &Snapshot::busyOff, &Snapshot::log),
            "");

  // The next cut brings the click counter back.
  cutAnywhere();
  EXPECT_EQ(form.Label2.caption(), " 1_click");
  EXPECT_EQ(form.Label2.textColour(), kLightBlue);
}

}  // namespace
