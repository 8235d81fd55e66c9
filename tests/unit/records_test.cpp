// The records kept between runs: bests, attempts, the day's streak, the bound and the text form.
#include <gtest/gtest.h>

#include <string>

#include "play/records.h"

namespace {

using play::Records;

// Dates are plain numbers with the digits yyyymmdd, and day 0 is 1970-01-01. The refused cases
// hold the calendar's edges: 2100 is no leap year though 2000 was, month 13, day 0 and 31 April do
// not exist, and years end at 9999.
TEST(Dates, DayCountsFollowTheCalendar) {
  struct Case {
    std::uint64_t date;
    // Empty for a number that names no day. It is kept apart from 0, which is a real day count.
    std::optional<long> days;
  } cases[] = {
      {19700101, 0},
      {19700102, 1},
      {20000229, 11016},
      {20270101, 20819},
      {20261231, 20818},
      {20280229, 21243},
      {20270229, std::nullopt},
      {21000229, std::nullopt},
      {20271301, std::nullopt},
      {20270100, std::nullopt},
      {20270431, std::nullopt},
      {0, std::nullopt},
      {123, std::nullopt},
      {99991231, 2932896},
      {100000101, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(play::daysSinceEpoch(c.date), c.days);
    // The way back is tried only where a count exists, since an empty optional must not be
    // dereferenced.
    if (c.days) {
      EXPECT_EQ(play::dateOfDays(*c.days), c.date);
    }
  }
}

TEST(Records, BestIsTheFewestCutsAndAttemptsCountEveryStart) {
  Records r;
  r.started(42);
  // A first solve is a new best whatever its count. After it only a lower count is one: 11 does
  // not beat 9, 6 does.
  EXPECT_TRUE(r.solved(42, 9, 20270105).newBest);
  r.started(42);  // the same layout again
  EXPECT_FALSE(r.solved(42, 11, 20270105).newBest);
  r.started(42);
  EXPECT_TRUE(r.solved(42, 6, 20270105).newBest);
  r.started(42);  // started, left unsolved
  ASSERT_NE(r.find(42), nullptr);
  // The figures are number, attempts and best. Four starts give 4 attempts, and the three solves
  // between them add none.
  EXPECT_EQ(*r.find(42), (play::LayoutRecord{42, 4, 6}));
  EXPECT_EQ(r.find(43), nullptr);
  // A layout solved whose start was never recorded still counts as played once.
  r.solved(7, 5, 20270105);
  EXPECT_EQ(*r.find(7), (play::LayoutRecord{7, 1, 5}));
}

// Each solve: the layout's number, the local date at the solving cut, and the streak read that day.
struct SolveStep {
  const char* what;
  std::uint64_t layout;
  std::uint64_t solvedOn;
  // Whether the solve counts for the day. In these steps it does exactly when the layout's number
  // equals the date of the solving cut.
  bool counts;
  int streak;
};

// The steps run in order on one set of records, so each expected streak depends on those before
// it. The last solve is dated 15 February after one on 1 March: it still counts for its day, but
// the streak of 2 is neither extended nor reset.
TEST(Records, StreakCountsDaysSolvedOnTheirDay) {
  const SolveStep steps[] = {
      {"first day", 20270101, 20270101, true, 1},
      {"the same day again", 20270101, 20270101, true, 1},
      {"next day", 20270102, 20270102, true, 2},
      {"a random layout", 123456, 20270102, false, 2},
      {"yesterday's played later", 20270102, 20270103, false, 2},
      {"the day after", 20270103, 20270103, true, 3},
      {"across the year's end", 20271231, 20271231, true, 1},
      {"new year's day", 20280101, 20280101, true, 2},
      // Started on the 1st, the solving cut a minute after midnight: the 2nd's date, the 1st's layout.
      {"solved just after midnight", 20280101, 20280102, false, 2},
      {"the new day's layout just after midnight", 20280102, 20280102, true, 3},
      {"a gap of a day", 20280104, 20280104, true, 1},
      {"a day of the past through --day", 20270601, 20280105, false, 1},
      {"leap day", 20280229, 20280229, true, 1},
      {"the day after leap day", 20280301, 20280301, true, 2},
      {"a clock set back", 20280215, 20280215, true, 2},
  };
  Records r;
  for (const SolveStep& s : steps) {
    SCOPED_TRACE(s.what);
    r.started(s.layout);
    EXPECT_EQ(r.solved(s.layout, 6, s.solvedOn).countsForDay, s.counts);
    EXPECT_EQ(r.streak(s.solvedOn), s.streak);
  }
  // The run reached 3 on 20270103 and again on 20280102. The longest outlives the later resets,
  // though the streak read last is 2.
  EXPECT_EQ(r.longestStreak(), 3);
}

TEST(Records, StreakLivesThroughTheNextDayOnly) {
  Records r;
  r.solved(20270101, 6, 20270101);
  r.solved(20270102, 6, 20270102);
  EXPECT_EQ(r.streak(20270102), 2);
  EXPECT_EQ(r.streak(20270103), 2);  // today's still to play
  // The last day solved is the 2nd, so by the 4th a whole day has been missed and the streak reads
  // 0.
  EXPECT_EQ(r.streak(20270104), 0);
  // 0 is not a date, so it reads as no streak.
  EXPECT_EQ(r.streak(0), 0);
  EXPECT_EQ(Records().streak(20270101), 0);
}

TEST(Records, BoundDropsTheLeastRecentlyPlayedUnsolvedLayoutFirst) {
  Records r;
  r.started(1);
  r.solved(1, 6, 20270101);  // the oldest, but solved
  // Together with layout 1 this fills the records exactly to the bound, so the next new layout
  // must push one out. 5000 and 5001 have to lie outside this range of numbers to be new.
  for (std::uint64_t n = 100; n < 100 + Records::kLayoutsKept - 1; ++n) r.started(n);
  ASSERT_EQ(r.layouts().size(), Records::kLayoutsKept);
  r.started(5000);
  EXPECT_EQ(r.layouts().size(), Records::kLayoutsKept);
  EXPECT_NE(r.find(1), nullptr);    // the best stays
  EXPECT_EQ(r.find(100), nullptr);  // the oldest unsolved went
  EXPECT_NE(r.find(101), nullptr);
  // The list runs from the most recently played to the least.
  EXPECT_EQ(r.layouts().front().number, 5000U);

  // Playing a kept layout again makes it the most recent: the next to go is another.
  r.started(101);
  r.started(5001);
  EXPECT_NE(r.find(101), nullptr);
  EXPECT_EQ(r.find(102), nullptr);

  // With every layout solved, the least recently played best goes.
  Records all;
  // A solve without a start makes a record too, so layout 0 is the least recently played of a
  // full, solved list.
  for (std::uint64_t n = 0; n < Records::kLayoutsKept; ++n) all.solved(n, 5, 20270101);
  all.solved(9999, 5, 20270101);
  EXPECT_EQ(all.layouts().size(), Records::kLayoutsKept);
  EXPECT_EQ(all.find(0), nullptr);
  EXPECT_NE(all.find(1), nullptr);
}

TEST(Records, TextFormRoundTripsAndStaysSmallAtItsBound) {
  Records r;
  r.solved(20270101, 6, 20270101);
  r.solved(20270102, 4, 20270102);
  // The two ends of the number's range. Both are unsolved, which the text writes as a best of 0.
  r.started(UINT64_MAX);
  r.started(0);
  const std::string text = r.serialise();
  EXPECT_EQ(text,
            "porteno-records 1\nstreak 20270102 2 2\nlayout 0 1 0\nlayout 18446744073709551615 1 0\n"
            "layout 20270102 1 4\nlayout 20270101 1 6\n");
  const Records::Reading back = Records::parse(text);
  EXPECT_FALSE(back.garbled);
  EXPECT_EQ(back.badLines, 0);
  EXPECT_EQ(back.records, r);

  // The largest file: every layout kept, each with the longest figures a line can hold.
  std::string largest = "porteno-records 1\nstreak 20270102 999999999 999999999\n";
  // Counting down from the maximum keeps every number distinct and 20 digits long, as a repeated
  // layout would be a bad line.
  for (std::uint64_t n = 0; n < Records::kLayoutsKept; ++n)
    largest += "layout " + std::to_string(UINT64_MAX - n) + " 999999999 9999\n";
  const Records::Reading full = Records::parse(largest);
  EXPECT_EQ(full.badLines, 0);
  EXPECT_EQ(full.records.layouts().size(), Records::kLayoutsKept);
  EXPECT_EQ(full.records.serialise(), largest);
  // Each layout line takes 43 bytes and the two lines before them 54, so the limit holds for up to
  // 1045 layouts kept.
  EXPECT_LT(largest.size(), 45'000U);
}

TEST(Records, GarbledTextIsIgnoredWholeOrByTheLine) {
  struct Case {
    const char* what;
    std::string text;
    // Set when the text as a whole is refused. Then no line is read, so bad lines and layouts both
    // stay 0. An empty text is not garbled.
    bool garbled;
    // Lines skipped one by one under a good header. Among the twelve are a number one above the
    // 64-bit maximum, attempts one above 999999999, a doubled space, and a streak whose second
    // figure exceeds its third.
    int badLines;
    std::size_t layouts;
  } cases[] = {
      {"empty", "", false, 0, 0},
      {"header only", "porteno-records 1\n", false, 0, 0},
      {"another file", "[General]\nmarks=true\n", true, 0, 0},
      {"a later version", "porteno-records 2\nlayout 1 1 1\n", true, 0, 0},
      {"binary junk", std::string("porteno-records 1\nlayout 1 1 1\n\0\xff", 33), true, 0, 0},
      {"CRLF and comments", "porteno-records 1\r\n# kept by hand\r\nlayout 1 2 3\r\n", false, 0, 1},
      {"one bad line among good ones", "porteno-records 1\nlayout 1 2 3\nlayout two 2 3\nlayout 3 2 3\n",
       false, 1, 2},
      {"every kind of bad line",
       "porteno-records 1\nlayout 1 0 3\nlayout 1 2 -3\nlayout 1 2\nlayout 1 2 3 4\nlayout 1  2 3\n"
       "layout +1 2 3\nlayout 18446744073709551616 1 1\nlayout 1 1000000000 1\nwhatever\n"
       "streak 20270230 1 1\nstreak 20270101 2 1\nstreak 20270101 0 0\n",
       false, 12, 0},
      {"a layout twice: the first stands", "porteno-records 1\nlayout 1 2 3\nlayout 1 5 5\n", false, 1, 1},
      {"two streaks: the first stands", "porteno-records 1\nstreak 20270101 1 1\nstreak 20270102 1 1\n",
       false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Records::Reading reading = Records::parse(c.text);
    EXPECT_EQ(reading.garbled, c.garbled);
    EXPECT_EQ(reading.badLines, c.badLines);
    EXPECT_EQ(reading.records.layouts().size(), c.layouts);
  }
  // Reading goes on after a bad line, and the file's order is kept, so layout 5 ends up last, as
  // the least recently played.
  const Records::Reading kept = Records::parse("porteno-records 1\nlayout 1 2 3\nbad\nlayout 5 1 0\n");
  ASSERT_NE(kept.records.find(1), nullptr);
  EXPECT_EQ(*kept.records.find(1), (play::LayoutRecord{1, 2, 3}));
  EXPECT_EQ(kept.records.layouts().back().number, 5U);
  EXPECT_EQ(Records::parse("porteno-records 1\nstreak 20270101 1 1\nstreak 20270102 1 1\n")
                .records.streak(20270101),
            1);
}

TEST(Records, LinesPastTheBoundAreTheLeastRecentAndLeftOut) {
  std::string text = "porteno-records 1\n";
  // Five lines too many, numbered from 0. The first lines fill the bound, so the number equal to
  // the bound is the first left out.
  for (std::uint64_t n = 0; n < Records::kLayoutsKept + 5; ++n)
    text += "layout " + std::to_string(n) + " 1 0\n";
  const Records::Reading reading = Records::parse(text);
  // Lines past the bound are well formed, so they are dropped without being counted as bad.
  EXPECT_EQ(reading.badLines, 0);
  EXPECT_EQ(reading.records.layouts().size(), Records::kLayoutsKept);
  EXPECT_NE(reading.records.find(0), nullptr);
  EXPECT_EQ(reading.records.find(Records::kLayoutsKept), nullptr);
}

}  // namespace
