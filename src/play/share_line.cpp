// A game's result as the player reads, hears and shares it.
#include "play/share_line.h"

#include <algorithm>
#include <cstdio>

#include "game/form1.h"
#include "play/layout_number.h"
#include "play/par_text.h"

namespace play {

namespace {

// Splits the number by decimal places: 20270101 / 10000 is 2027, then / 100 % 100 and % 100 give
// 01 and 01. Nothing is checked here, so the number must already be known to be a date. Even the
// largest 64-bit value makes 22 characters, which fit the buffer.
std::string isoDate(std::uint64_t yyyymmdd) {
  char text[32];
  std::snprintf(text, sizeof text, "%04llu-%02llu-%02llu", static_cast<unsigned long long>(yyyymmdd / 10000),
                static_cast<unsigned long long>(yyyymmdd / 100 % 100),
                static_cast<unsigned long long>(yyyymmdd % 100));
  return text;
}

// The filled squares come first: 4 gives four filled, then two empty. The clamp keeps the row at
// six squares for a count outside 0 to 6.
std::string cutSquares(int inBand, const forms::TextTable& texts) {
  std::string out;
  const int filled = std::clamp(inBand, 0, 6);
  for (int i = 0; i < 6; ++i) out += texts.get(i < filled ? "score.in_band" : "score.out_band");
  return out;
}

}  // namespace

std::string filledText(const forms::TextTable& texts, const std::string& key,
                       const std::vector<std::string>& args) {
  const std::string& made = texts.get(key);
  std::string out;
  out.reserve(made.size());
  // One pass, so that a value holding "%2" is never filled in again.
  for (std::size_t i = 0; i < made.size(); ++i) {
    if (made[i] == '%' && i + 1 < made.size() && made[i + 1] >= '1' && made[i + 1] <= '9') {
      const auto slot = static_cast<std::size_t>(made[i + 1] - '1');
      // A slot with no argument stays in the text as written, unlike in filledIn, which drops it.
      // One digit is read, so "%12" is slot 1 followed by a "2".
      if (slot < args.size()) {
        out += args[slot];
        ++i;
        continue;
      }
    }
    out += made[i];
  }
  return out;
}

LayoutName layoutNamed(std::uint64_t number) { return {number, dateOfNumber(number).has_value()}; }

std::string layoutNameText(const LayoutName& layout, const forms::TextTable& texts) {
  if (layout.day) return isoDate(layout.number);
  return filledText(texts, "score.number", {std::to_string(layout.number)});
}

std::string layoutLink(const LayoutName& layout, const std::string& base) {
  return base + (layout.day ? "?day=" + isoDate(layout.number) : "?seed=" + std::to_string(layout.number));
}

std::string parText(ParRange par, const forms::TextTable& texts) {
  if (!par.known()) return texts.get("score.par_working");
  // Put in words by the par's own rule.
  ParResult result;
  // A high of 0 cannot equal a known low, so a par with no solution found yet goes on as Open, its
  // high still 0.
  result.state = par.proven() ? ParResult::State::Proven : ParResult::State::Open;
  result.low = par.low;
  result.high = par.high;
  return parText(result, texts);
}
int coloursInBand(const game::Form1& form) {
  return static_cast<int>(std::count_if(form.Label1.begin(), form.Label1.end(), game::Form1::FigureInBand));
}

std::vector<LapLost> lapsLost(const GameRecord& game) {
  std::vector<LapLost> lost;
  // Starts as the layout's par and then becomes the range left by the cut before, so a cut answers
  // for its own loss and not for earlier ones.
  ParRange before = game.par;
  for (std::size_t i = 0; i < game.left.size(); ++i) {
    const ParRange after = game.left[i];
    // The best finish was at most (cuts before) + before.high, and is now at
    // least (cuts before) + 1 + after.low.
    if (before.known() && before.high > 0 && after.known()) {
      // With 4 to 5 needed before and 10 to 12 after, 1 + 10 - 5 = 6: one lap. Had after.low been
      // 9, the 5 would go unrecorded. Lowest after against highest before makes this the least the
      // cut can have cost.
      const int behind = 1 + after.low - before.high;
      if (behind >= kLapCuts) lost.push_back({static_cast<int>(i) + 1, behind / kLapCuts});
    }
    // Moved on even when `after` is unknown; the next cut then has nothing to be measured against
    // and is passed over too.
    before = after;
  }
  return lost;
}

std::string lapsText(const GameRecord& game, const forms::TextTable& texts) {
  std::string said;
  for (const LapLost& l : lapsLost(game))
    said += filledText(texts, "score.lap_lost", {std::to_string(l.cut), std::to_string(l.laps)});
  return said;
}

std::string shareLine(const GameRecord& game, const std::string& base, const forms::TextTable& texts) {
  std::string cuts;
  const int n = game.cuts();
  const int half = kShareCutsShown / 2;
  for (int i = 0; i < n; ++i) {
    // With 20 cuts, i jumps from 6 to 14, and cut 14 is drawn in this same pass: 0 to 5, the
    // ellipsis, 14 to 19. The count in the line stays 20.
    if (n > kShareCutsShown && i == half) {
      cuts += texts.get("score.elided") + ' ';
      i = n - half;
    }
    cuts += cutSquares(game.inBand[static_cast<std::size_t>(i)], texts);
    if (i + 1 < n) cuts += ' ';
  }
  // The order here is the order of the slots: %1 name, %2 cuts, %3 par, %4 squares, %5 link.
  return filledText(texts, "score.share",
                    {layoutNameText(game.layout, texts), std::to_string(n), parText(game.par, texts), cuts,
                     layoutLink(game.layout, base)});
}

std::string solvedParSentence(ParRange par, const forms::TextTable& texts) {
  return filledText(texts, "score.solved_par", {parText(par, texts)});
}

std::string spokenStanding(const Standing& s, const forms::TextTable& texts) {
  const std::string best = s.best > 0 ? filledText(texts, "score.spoken_best", {std::to_string(s.best)})
                                      : texts.get("score.spoken_no_best");
  const std::string said =
      filledText(texts, "score.spoken",
                 {layoutNameText(s.game.layout, texts), parText(s.game.par, texts),
                  std::to_string(s.game.cuts()), std::to_string(s.attempts), best, std::to_string(s.streak)});
  // Lost laps are told once the game is solved; before that the standing leaves them out.
  return s.game.solved ? said + lapsText(s.game, texts) : said;
}

}  // namespace play
