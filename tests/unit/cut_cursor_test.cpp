// The keyboard's cut cursor, and the side-effect-free question "what would a
// press here cut" checked against the real press handler.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

#include "auto_player.h"
#include "fakes.h"
#include "game/cut_cursor.h"
#include "test_support.h"

namespace testing_support {
namespace {

using Key = game::CutCursor::Key;

TEST(CutCursor, MovesByOneOrTenAndStaysOnTheBoard) {
  struct Step {
    Key key;
    bool shift;
    int x, y;
  };
  struct Case {
    const char* name;
    std::optional<std::pair<int, int>> start;
    std::vector<Step> steps;
  };
  // The board of the reference window: 7..338 by 7..346, centre 172,176.
  const Case cases[] = {
      {"first arrow shows at the centre without moving", std::nullopt, {{Key::Left, false, 172, 176}}},
      {"then one pixel a press",
       std::nullopt,
       {{Key::Up, false, 172, 176},
        {Key::Left, false, 171, 176},
        {Key::Up, false, 171, 175},
        {Key::Right, false, 172, 175},
        {Key::Down, false, 172, 176}}},
      {"shift moves ten",
       std::nullopt,
       {{Key::Down, true, 172, 176}, {Key::Down, true, 172, 186}, {Key::Left, true, 162, 186}}},
      {"starts at the pointer's last point",
       std::pair{20, 300},
       {{Key::Right, false, 20, 300}, {Key::Right, false, 21, 300}}},
      {"a pointer point off the board is pulled in", std::pair{400, -5}, {{Key::Up, false, 338, 7}}},
      {"stops at the left and top edges",
       std::pair{12, 9},
       {{Key::Left, false, 12, 9},
        {Key::Left, true, 7, 9},
        {Key::Left, false, 7, 9},
        {Key::Up, true, 7, 7},
        {Key::Up, false, 7, 7}}},
      {"stops at the right and bottom edges",
       std::pair{333, 340},
       {{Key::Right, false, 333, 340},
        {Key::Right, true, 338, 340},
        {Key::Down, true, 338, 346},
        {Key::Right, false, 338, 346},
        {Key::Down, false, 338, 346}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::CutCursor cursor;
    cursor.setBounds(7, 7, 338, 346);
    EXPECT_FALSE(cursor.visible());
    for (const Step& s : c.steps) {
      cursor.arrow(s.key, s.shift, c.start);
      EXPECT_TRUE(cursor.visible());
      EXPECT_EQ(std::pair(cursor.x(), cursor.y()), std::pair(s.x, s.y));
    }
  }
}

TEST(CutCursor, HidesAndReappearsAndFollowsASmallerBoard) {
  game::CutCursor cursor;
  cursor.setBounds(7, 7, 338, 346);
  cursor.show(300, 300);
  cursor.hide();
  EXPECT_FALSE(cursor.visible());
  // Shown again where it is asked, not where it was.
  cursor.arrow(Key::Down, false, std::pair{50, 60});
  EXPECT_EQ(std::pair(cursor.x(), cursor.y()), std::pair(50, 60));
  cursor.setBounds(7, 7, 40, 40);
  EXPECT_EQ(std::pair(cursor.x(), cursor.y()), std::pair(40, 40));
  // Corners given the wrong way round still make the same board.
  cursor.setBounds(40, 40, 7, 7);
  cursor.show(-100, 1000);
  EXPECT_EQ(std::pair(cursor.x(), cursor.y()), std::pair(7, 40));
}

TEST_F(GameTest, CursorBoundsAreTheBoard) {
  start({0.3, 0.6, 0.2, 0.7});
  game::CutCursor cursor;
  cursor.setBounds(form);
  cursor.show(-1, -1);
  EXPECT_EQ(cursor.x(), static_cast<int>(form.boardLeft));
  EXPECT_EQ(cursor.y(), static_cast<int>(form.boardTop));
  cursor.show(10000, 10000);
  EXPECT_EQ(cursor.x(), static_cast<int>(form.boardRight));
  EXPECT_EQ(cursor.y(), static_cast<int>(form.boardBottom));
}

// The core's answer at points all over the window, asked where the press
// lands, then a real press on the same state: a cut happens exactly where it
// said one would.
TEST_F(GameTest, CuttableSlotAtAgreesWithThePressEverywhere) {
  const std::array<double, 4> layout{0.3, 0.6, 0.2, 0.7};
  const auto reach = [&](int cuts) {
    start(layout);
    for (int i = 0; i < cuts; ++i) {
      const auto next = nextCut(form);
      ASSERT_TRUE(next);
      press(next->first, next->second);
    }
  };
  for (int cuts : {0, 3}) {
    SCOPED_TRACE(cuts);
    int cutting = 0;
    int refused = 0;
    for (int y = 1; y <= 352; y += 13) {
      for (int x = 1; x <= 450; x += 13) {
        // Half points round to the even neighbour, as the press does.
        for (double dx : {0.0, 0.5}) {
          reach(cuts);
          const Snapshot before = snap();
          // A press lands on whole numbers, a half on the even neighbour.
          const float landsAt = static_cast<float>(std::nearbyint(x + dx));
          const int slot = form.CuttableSlotAt(landsAt, static_cast<float>(y));
          ASSERT_EQ(differences(before, snap()), "") << "asking changed the game";
          press(x + dx, y);
          const bool cut = form.blockCount == before.blockCount + 1;
          ASSERT_EQ(cut, slot != 0) << "at " << x + dx << "," << y;
          if (cut) {
            // The block it named is the one that lost the cut part.
            const game::Block& was = before.slots[static_cast<std::size_t>(slot - 1)];
            const game::Block& now = form.BlockTable(slot);
            EXPECT_TRUE(now.left != was.left || now.top != was.top);
          }
          (cut ? cutting : refused) += 1;
        }
      }
    }
    EXPECT_GT(cutting, 100);
    EXPECT_GT(refused, 100);
  }
}

TEST_F(GameTest, NothingMayBeCutAtTheLimit) {
  start({0.3, 0.6, 0.2, 0.7});
  int cuttable = 0;
  for (int slot = 1; slot <= form.blockCount; ++slot) cuttable += game::mayBeCut(form, slot) ? 1 : 0;
  // The block of the next colour cannot be cut; the other five can.
  EXPECT_EQ(cuttable, 5);
  EXPECT_FALSE(game::mayBeCut(form, 0));
  EXPECT_FALSE(game::mayBeCut(form, form.blockCount + 1));
  const auto plan = nextCut(form);
  ASSERT_TRUE(plan);
  // The point still answers to the rule, but the press there cuts nothing.
  const int slot = form.CuttableSlotAt(static_cast<float>(plan->first), static_cast<float>(plan->second));
  EXPECT_NE(slot, 0);
  // Asked before any press: with 198 blocks a cut still has a slot, with 199 it has none.
  for (const auto& [count, some] : {std::pair{198, true}, std::pair{199, false}}) {
    form.blockCount = static_cast<std::int16_t>(count);
    bool any = false;
    for (int s = 1; s <= 6; ++s) any = any || game::mayBeCut(form, s);
    EXPECT_EQ(any, some) << count;
  }
  form.blockCount = 6;
  for (int count : {199, 200}) {
    SCOPED_TRACE(count);
    form.blockCount = static_cast<std::int16_t>(count);
    const Snapshot before = snap();
    press(plan->first, plan->second);
    EXPECT_EQ(snap().slots, before.slots);
    EXPECT_EQ(form.blockCount, game::Form1::kBlockLimit);
    for (int s = 1; s <= game::BlockSlots::kSlots; ++s) EXPECT_FALSE(game::mayBeCut(form, s)) << s;
  }
}

TEST_F(GameTest, MayBeCutNeedsRoomAndAnotherColour) {
  start();
  // Slot 1 too narrow, slot 2 of the next colour, slot 3 just wide and tall enough.
  setTable({blockOf({7, 7, 14, 100}, 3), blockOf({14, 7, 100, 100}, form.nextColour - 9),
            blockOf({100, 7, 108, 15}, 2)});
  EXPECT_FALSE(game::mayBeCut(form, 1));
  EXPECT_FALSE(game::mayBeCut(form, 2));
  EXPECT_TRUE(game::mayBeCut(form, 3));
  // The one point of slot 3 a press may cut at, and its neighbour too near the edge.
  EXPECT_EQ(form.CuttableSlotAt(104, 11), 3);
  EXPECT_EQ(form.CuttableSlotAt(103, 11), 0);
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

// Three blocks in a row over a tall one: 7..100, 100..200 and 200..338 wide
// on 7..150, and 7..338 on 150..346 below them.
class CursorJumps : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    start();
    setTable({blockOf({7, 7, 100, 150}, 1), blockOf({100, 7, 200, 150}, 2), blockOf({200, 7, 338, 150}, 3),
              blockOf({7, 150, 338, 346}, 4)});
    cursor.setBounds(form);
  }
  game::CutCursor cursor;
};

TEST_F(CursorJumps, ToTheNextBlockMiddleAlongTheRowOrColumn) {
  struct Step {
    Key key;
    bool moved;
    int x, y;
  };
  cursor.show(20, 30);
  // The middle of the block it is in lies ahead first, then the next block's;
  // none beyond the last. Down crosses the outline into the block below,
  // which is one wide block: its middle, then nothing.
  const Step steps[] = {
      {Key::Right, true, 53, 30},   {Key::Right, true, 150, 30}, {Key::Right, true, 269, 30},
      {Key::Right, false, 269, 30}, {Key::Down, true, 269, 78},  {Key::Down, true, 269, 248},
      {Key::Down, false, 269, 248}, {Key::Left, true, 172, 248}, {Key::Left, false, 172, 248},
      {Key::Up, true, 172, 78},     {Key::Left, true, 150, 78},  {Key::Left, true, 53, 78},
  };

  for (const Step& s : steps) {
    EXPECT_EQ(cursor.jump(form, s.key), s.moved);
    EXPECT_EQ(std::make_pair(cursor.x(), cursor.y()), std::make_pair(s.x, s.y));
  }
  game::CutCursor hidden;
  hidden.setBounds(form);
  EXPECT_FALSE(hidden.jump(form, Key::Right)) << "a hidden cursor shows first, by an arrow";
  EXPECT_FALSE(hidden.visible());
}

TEST_F(CursorJumps, HomeCentresOnTheBlockUnderTheCursorWhereACutIsAllowed) {
  cursor.show(101, 9);
  ASSERT_TRUE(cursor.centre(form));
  EXPECT_EQ(std::make_pair(cursor.x(), cursor.y()), std::make_pair(150, 78));
  EXPECT_EQ(game::refusalAt(form, cursor.x(), cursor.y()), game::Refusal::None);
  // On the outline between two blocks: the first that touches it.
  cursor.show(100, 60);
  ASSERT_TRUE(cursor.centre(form));
  EXPECT_EQ(std::make_pair(cursor.x(), cursor.y()), std::make_pair(53, 78));
}

TEST_F(CursorJumps, ARefusalSaysWhyAndAgreesWithThePress) {
  form.nextColour = static_cast<std::int16_t>(9 + 2);  // the middle block has the next colour
  struct Case {
    int x, y;
    game::Refusal why;
  };
  const Case cases[] = {
      {53, 78, game::Refusal::None},      {150, 78, game::Refusal::NextColour},
      {9, 78, game::Refusal::NearEdge},   {53, 147, game::Refusal::NearEdge},
      {100, 78, game::Refusal::NearEdge}, {3, 3, game::Refusal::NoBlock},
      {400, 78, game::Refusal::NoBlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(game::refusalAt(form, c.x, c.y), c.why);
    const int before = form.blockCount;
    press(c.x, c.y);
    EXPECT_EQ(form.blockCount != before, c.why == game::Refusal::None);
    setTable({blockOf({7, 7, 100, 150}, 1), blockOf({100, 7, 200, 150}, 2), blockOf({200, 7, 338, 150}, 3),
              blockOf({7, 150, 338, 346}, 4)});
    form.nextColour = static_cast<std::int16_t>(9 + 2);
  }
  // With the last slot taken every point is refused for the limit, first of all.
  form.blockCount = 199;
  EXPECT_EQ(game::refusalAt(form, 53, 78), game::Refusal::Limit);
  form.blockCount = 198;
  EXPECT_EQ(game::refusalAt(form, 53, 78), game::Refusal::None);
}

TEST(CutDirection, WideBlocksVerticallyAnyOtherAcross) {
  EXPECT_TRUE(game::Form1::CutsVertically(blockOf({0, 0, 11, 10}, 0)));
  EXPECT_FALSE(game::Form1::CutsVertically(blockOf({0, 0, 10, 10}, 0)));
  EXPECT_FALSE(game::Form1::CutsVertically(blockOf({0, 0, 10, 11}, 0)));
}

}  // namespace
}  // namespace testing_support
