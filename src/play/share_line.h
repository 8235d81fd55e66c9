// A game's result as the player reads, hears and shares it: the layout's
// name, the par, and the one line to share, which gives no move away.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/texts.h"
#include "play/par.h"

namespace game {
class Form1;
}

namespace play {

// A layout as a player names it: the day's by its date, any other by number.
struct LayoutName {
  std::uint64_t number = 0;
  bool day = false;  // number is the date YYYYMMDD
  bool operator==(const LayoutName&) const = default;
};

// The layout a number names: the day's when the number is a date of eight
// digits, as the day's layout is numbered, whichever way it was started.
LayoutName layoutNamed(std::uint64_t number);

// "2027-01-01" for a day, "No.123" for any other.
std::string layoutNameText(const LayoutName& layout, const forms::TextTable& texts);
// The page's address for the layout: `base` with ?day=2027-01-01 or ?seed=N.
std::string layoutLink(const LayoutName& layout, const std::string& base);

// What is known of the par: proven when low == high; low == 0 when nothing is
// known yet, high == 0 when no solution is known yet. A range is said as
// such, never as one number.
struct ParRange {
  int low = 0;
  int high = 0;
  bool proven() const { return low > 0 && low == high; }
  bool known() const { return low > 0; }
  bool operator==(const ParRange&) const = default;
};
// What a search result knows of the par; nothing for a position solved or past solving.
ParRange rangeOf(const ParResult& result);
// "5", "5～6", "5以上", or the text for a par still being worked out.
std::string parText(ParRange par, const forms::TextTable& texts);

// How many of the six figures read within the band now, as the core judges them.
int coloursInBand(const game::Form1& form);

// A game as it stands or as it ended: per cut, how many colours were inside
// the band after it, and the fewest cuts then still needed, as far as known.
struct GameRecord {
  LayoutName layout;
  ParRange par;
  std::vector<int> inBand;
  std::vector<ParRange> left;  // one a cut, like inBand
  bool solved = false;
  int cuts() const { return static_cast<int>(inBand.size()); }
};

// A lap: the colours take turns, so a cut that misses a colour's turn can
// cost the six cuts until that turn comes again.
inline constexpr int kLapCuts = 6;
struct LapLost {
  int cut = 0;   // the cut after which the game was surely this far behind, from 1
  int laps = 0;  // whole laps behind the par by then
  bool operator==(const LapLost&) const = default;
};
// The cuts that put the game a whole lap (or another) behind its par: after
// them, its cuts and the fewest still needed surely come to that many laps
// more than the par.
std::vector<LapLost> lapsLost(const GameRecord& game);
// "3回目の分割で1周遅れました。" for each, or "".
std::string lapsText(const GameRecord& game, const forms::TextTable& texts);

// At most this many cuts are drawn; a longer game shows its first and last
// kShareCutsShown / 2, with an ellipsis between.
inline constexpr int kShareCutsShown = 12;
// One line: the layout's name, the cuts against par, per cut six squares
// (filled for each colour inside the band, sorted, so no colour is named),
// then the link.
std::string shareLine(const GameRecord& game, const std::string& base, const forms::TextTable& texts);

// The texts a front end shows beside a game: the solved news' par sentence
// ("パーは5です。"), and what the results key speaks.
std::string solvedParSentence(ParRange par, const forms::TextTable& texts);
struct Standing {
  GameRecord game;
  int attempts = 0;
  int best = 0;  // 0 while never solved
  int streak = 0;
};
std::string spokenStanding(const Standing& standing, const forms::TextTable& texts);

// `texts`' line `key` with %1, %2... filled in from `args`.
std::string filledText(const forms::TextTable& texts, const std::string& key,
                       const std::vector<std::string>& args);

}  // namespace play
