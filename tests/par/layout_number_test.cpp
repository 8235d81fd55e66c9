// Layout numbers: one rule for reading them, a number of its own for every
// game of a run, and the day's layout pinned to its date.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fakes.h"
#include "forms/random.h"
#include "game/form1.h"
#include "play/layout_number.h"

namespace {

using play::ReadFault;

// Within the table, value is empty exactly when fault is not None, so each row pins both halves of
// a reading. The text is a std::string because one row holds a NUL byte; it is built with an
// explicit length of 2, since a plain literal would end at the NUL and read as a good "5".
struct Reading {
  std::string text;
  std::optional<std::uint64_t> value;
  ReadFault fault;
};

TEST(LayoutNumbers, AreReadByOneRule) {
  // The size limit is on the value and not on the length: 500 zeros before 42 still read as 42,
  // while 18446744073709551616, one above UINT64_MAX, is TooLarge.
  const std::vector<Reading> cases = {
      {"5", 5, ReadFault::None},
      {"0", 0, ReadFault::None},
      {"000000000000000000000005", 5, ReadFault::None},
      {std::string(500, '0') + "42", 42, ReadFault::None},
      {"18446744073709551615", UINT64_MAX, ReadFault::None},
      {"018446744073709551615", UINT64_MAX, ReadFault::None},
      {"18446744073709551616", std::nullopt, ReadFault::TooLarge},
      {"99999999999999999999999", std::nullopt, ReadFault::TooLarge},
      {"", std::nullopt, ReadFault::Empty},
      {"abc", std::nullopt, ReadFault::NotANumber},
      {"-5", std::nullopt, ReadFault::NotANumber},
      {"+5", std::nullopt, ReadFault::NotANumber},
      {" 5", std::nullopt, ReadFault::NotANumber},
      {"5 ", std::nullopt, ReadFault::NotANumber},
      {"12x", std::nullopt, ReadFault::NotANumber},
      {"0x10", std::nullopt, ReadFault::NotANumber},
      {"1e3", std::nullopt, ReadFault::NotANumber},
      {std::string("5\0", 2), std::nullopt, ReadFault::NotANumber},
      {"\xef\xbc\x95", std::nullopt, ReadFault::NotANumber},  // a full-width 5
  };
  for (const Reading& c : cases) {
    const play::NumberReading r = play::readLayoutNumber(c.text);
    // Both sides are optionals, so a refused text cannot pass for a reading of 0.
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(r.fault, c.fault) << c.text;
  }
}

struct DateCase {
  std::string text;
  std::optional<play::Date> date;
  ReadFault fault;
};

TEST(LayoutNumbers, DatesAreReadAsYearMonthDay) {
  // The shape is judged apart from the calendar. "2027-13-01" has the right shape and fails as
  // NoSuchDay, while "2027-1-1" lacks its zeros and is NotADate. 2000 is a leap year because 400
  // divides it, and 1900 is not. A year written 0999 is refused although it has four digits.
  const std::vector<DateCase> cases = {
      {"2027-01-01", play::Date{2027, 1, 1}, ReadFault::None},
      {"2028-02-29", play::Date{2028, 2, 29}, ReadFault::None},
      {"2000-02-29", play::Date{2000, 2, 29}, ReadFault::None},
      {"9999-12-31", play::Date{9999, 12, 31}, ReadFault::None},
      {"2027-02-29", std::nullopt, ReadFault::NoSuchDay},
      {"1900-02-29", std::nullopt, ReadFault::NoSuchDay},
      {"2027-04-31", std::nullopt, ReadFault::NoSuchDay},
      {"2027-13-01", std::nullopt, ReadFault::NoSuchDay},
      {"2027-00-10", std::nullopt, ReadFault::NoSuchDay},
      {"2027-01-00", std::nullopt, ReadFault::NoSuchDay},
      {"0999-01-01", std::nullopt, ReadFault::NoSuchDay},
      {"", std::nullopt, ReadFault::Empty},
      {"2027-1-1", std::nullopt, ReadFault::NotADate},
      {"20270101", std::nullopt, ReadFault::NotADate},
      {"2027/01/01", std::nullopt, ReadFault::NotADate},
      {"2027-01-0x", std::nullopt, ReadFault::NotADate},
      {"-027-01-01", std::nullopt, ReadFault::NotADate},
      {"2027-01-01 ", std::nullopt, ReadFault::NotADate},
  };
  for (const DateCase& c : cases) {
    const play::DateReading r = play::readDate(c.text);
    EXPECT_EQ(r.value, c.date) << c.text;
    EXPECT_EQ(r.fault, c.fault) << c.text;
  }
}

// The form works on this host and this random for as long as it lives, so both are declared before
// it: members are destroyed in reverse order, and the form goes first.
struct Dealt {
  testing_support::FakeHost host;
  forms::ClockRandom random;
  std::unique_ptr<game::Form1> form;

  // The seed is fixed before the form exists, so that whatever loading and sizing draw already
  // comes from it. With nullopt the generator keeps the start it gave itself.
  explicit Dealt(std::optional<std::uint64_t> seed) {
    if (seed) random.fixSeed(*seed);
    form = std::make_unique<game::Form1>(host, random);
    form->Form_Load();
    form->Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
  }
  // Slots count from 1 and the array from 0, so slot 1 lands at index 0. The blocks are copied
  // out, which lets a test keep a board after the form has dealt the next one.
  std::array<game::Block, 6> blocks() const {
    std::array<game::Block, 6> b;
    for (int s = 1; s <= 6; ++s) b[static_cast<std::size_t>(s - 1)] = form->BlockTable(s);
    return b;
  }
};

// Players compare days: these boards may never change.
TEST(LayoutNumbers, TheDaysLayoutIsItsDateAsANumber) {
  struct Day {
    play::Date date;
    std::uint64_t number;
    std::array<std::array<int, 5>, 6> blocks;  // left, top, right, bottom, colour
  };
  // Each board fills 7 to 338 across and 7 to 346 down without gaps. In the first, x = 129 and y =
  // 242 part it in four, then x = 65 splits the lower left and y = 93 the upper right.
  const std::vector<Day> days = {
      {{2027, 1, 1},
       20270101,
       {{{7, 242, 65, 346, 0},
         {65, 242, 129, 346, 1},
         {129, 7, 338, 93, 2},
         {7, 7, 129, 242, 3},
         {129, 242, 338, 346, 4},
         {129, 93, 338, 242, 5}}}},
      {{2027, 2, 28},
       20270228,
       {{{7, 192, 85, 346, 0},
         {85, 192, 152, 346, 1},
         {152, 7, 338, 84, 2},
         {7, 7, 152, 192, 3},
         {152, 192, 338, 346, 4},
         {152, 84, 338, 192, 5}}}},
      {{2028, 2, 29},
       20280229,
       {{{7, 253, 62, 346, 0},
         {62, 253, 190, 346, 1},
         {190, 7, 338, 82, 2},
         {7, 7, 190, 253, 3},
         {190, 253, 338, 346, 4},
         {190, 82, 338, 253, 5}}}},
      {{2026, 12, 31},
       20261231,
       {{{7, 158, 50, 346, 0},
         {50, 158, 164, 346, 1},
         {164, 7, 338, 59, 2},
         {7, 7, 164, 158, 3},
         {164, 158, 338, 346, 4},
         {164, 59, 338, 158, 5}}}},
  };
  for (const Day& d : days) {
    // The number is the date's digits run together: 2027 * 10000 + 1 * 100 + 1 = 20270101. The
    // next line checks the way back.
    EXPECT_EQ(play::dayNumber(d.date), d.number);
    EXPECT_EQ(play::dateOfNumber(d.number), d.date);
    Dealt g(d.number);
    EXPECT_EQ(g.random.layoutNumber(), d.number);
    const auto dealt = g.blocks();
    for (std::size_t i = 0; i < 6; ++i) {
      const auto& want = d.blocks[i];
      // Whole numbers this small are exact as floats, so the blocks can be compared for plain
      // equality.
      const game::Block b{static_cast<float>(want[0]), static_cast<float>(want[1]),
                          static_cast<float>(want[2]), static_cast<float>(want[3]),
                          static_cast<float>(want[4])};
      EXPECT_EQ(dealt[i], b) << d.number << " block " << i + 1;
    }
  }
  // 20270230 would be 30 February. 202701011 has nine digits; split the same way it gives month 10
  // and day 11, but the year 20270.
  EXPECT_EQ(play::dateOfNumber(20270230), std::nullopt);
  EXPECT_EQ(play::dateOfNumber(5), std::nullopt);
  EXPECT_EQ(play::dateOfNumber(202701011), std::nullopt);
}

// Game 2 of a seeded run has a number of its own, the run repeats, and that
// number deals the same board first.
TEST(LayoutNumbers, EveryGameOfARunHasANumberThatDealsItAgain) {
  Dealt run(777);
  EXPECT_EQ(run.random.layoutNumber(), 777U);
  std::vector<std::uint64_t> numbers;
  std::vector<std::array<game::Block, 6>> boards;
  // Counting starts at 2 because constructing the run has already dealt game 1 from 777.
  for (int game = 2; game <= 4; ++game) {
    run.form->z_start_Click();
    ASSERT_TRUE(run.random.layoutNumber());
    numbers.push_back(*run.random.layoutNumber());
    boards.push_back(run.blocks());
  }
  EXPECT_NE(numbers[0], 777U);
  EXPECT_NE(numbers[0], numbers[1]);
  EXPECT_NE(boards[0], boards[1]);

  Dealt again(777);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    again.form->z_start_Click();
    EXPECT_EQ(again.random.layoutNumber(), numbers[i]);
    EXPECT_EQ(again.blocks(), boards[i]);
  }
  // Each number is now the seed of a new game, with no earlier deals behind it; index 0 holds game
  // 2.
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    Dealt alone(numbers[i]);
    EXPECT_EQ(alone.blocks(), boards[i]) << "game " << i + 2;
  }

  // Without a seed the first game has a number too, and it deals that board.
  Dealt clock(std::nullopt);
  // The number cannot be known beforehand, so the test compares two boards instead of naming one.
  ASSERT_TRUE(clock.random.layoutNumber());
  Dealt same(*clock.random.layoutNumber());
  EXPECT_EQ(same.blocks(), clock.blocks());
}

// A board dealt by its number (the same board again, the day's) leaves the
// run's own sequence where it was.
TEST(LayoutNumbers, ADealtNumberComesOnceAndTheRunGoesOn) {
  // This run has no number put in between, so its second game shows what the other run must still
  // come to.
  Dealt plain(31);
  plain.form->z_start_Click();
  const auto second = plain.random.layoutNumber();

  Dealt run(31);
  // The number waits until the next press of start; nothing is dealt here.
  run.random.dealNext(20270101);
  run.form->z_start_Click();
  EXPECT_EQ(run.random.layoutNumber(), 20270101U);
  EXPECT_EQ(run.blocks(), Dealt(20270101).blocks());
  run.form->z_start_Click();
  // The run's own second number comes now, one game late, and is not skipped.
  EXPECT_EQ(run.random.layoutNumber(), second);

  // The number the run began with can be dealt again too, in the middle of the run.
  run.random.dealNext(31);
  run.form->z_start_Click();
  EXPECT_EQ(run.blocks(), Dealt(31).blocks());
}

}  // namespace
