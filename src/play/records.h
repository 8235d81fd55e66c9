// The player's results kept between runs: a best and an attempt count per
// layout number, and the streak of days whose layout was solved on its day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace play {

// A local calendar date written as the number YYYYMMDD (2027-01-01 is
// 20270101); the day's layout bears the same number.
// Days since 1970-01-01, nothing for a number that is no date of the years 1 to 9999.
std::optional<long> daysSinceEpoch(std::uint64_t yyyymmdd);
// The date a day count names, as YYYYMMDD.
std::uint64_t dateOfDays(long days);

// What is kept of one layout.
struct LayoutRecord {
  std::uint64_t number = 0;
  int attempts = 0;
  int best = 0;  // the fewest cuts that solved it; 0 while never solved
  bool operator==(const LayoutRecord&) const = default;
};

// Bounded so that the file stays small: at most kLayoutsKept layouts, in the
// order they were last played. When one more is started, the least recently
// played layout that was never solved goes first; only when every kept
// layout has been solved does the least recently played best go. So a run
// of random games that were dealt and left never pushes out a best.
// At the bound the file is under 45 kB (each line at most 44 bytes).
class Records {
 public:
  static constexpr std::size_t kLayoutsKept = 1000;
  static constexpr int kMostAttempts = 999'999'999;

  // A game of `number` was started (a new deal, the day's layout, or the same
  // layout again): one more attempt, and the layout is now the most recent.
  void started(std::uint64_t number);

  struct Solve {
    bool newBest = false;       // fewer cuts than any earlier solve (or the first)
    bool countsForDay = false;  // the day's layout, solved on that day
  };
  // The game of `number` was solved in `cuts`, the solving cut made on the
  // local date `solvedOn` (YYYYMMDD). It counts for the streak only when the
  // layout is that very day's: a day played later, or finished after midnight,
  // does not.
  Solve solved(std::uint64_t number, int cuts, std::uint64_t solvedOn);

  // Nothing for a layout not kept.
  const LayoutRecord* find(std::uint64_t number) const;
  // Most recently played first.
  const std::vector<LayoutRecord>& layouts() const { return layouts_; }

  // Consecutive days up to `today` whose layout was solved on its day. A
  // streak whose last day was yesterday is still alive (today's may follow);
  // one that ended earlier reads 0.
  int streak(std::uint64_t today) const;
  int longestStreak() const { return longest_; }

  // The text form, one record a line, ASCII only.
  std::string serialise() const;

  struct Reading;
  // Reads what serialise() writes. A file that is not ours as a whole (no
  // header, binary junk) gives no records and `garbled`; a line that cannot
  // be read is skipped and counted, the others kept.
  static Reading parse(std::string_view text);

  bool operator==(const Records&) const = default;

 private:
  void keepWithinBound();
  LayoutRecord& touch(std::uint64_t number);

  std::vector<LayoutRecord> layouts_;
  std::uint64_t streakLastDay_ = 0;  // 0 while no day counts
  int streakLength_ = 0;
  int longest_ = 0;
};

struct Records::Reading {
  Records records;
  bool garbled = false;
  int badLines = 0;
};

}  // namespace play
