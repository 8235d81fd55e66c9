// Every text a screen reader hears, built from the text table: names of the
// controls, the cursor's block, refusals, what a cut changed, the figures.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "forms/texts.h"
#include "game/cut_cursor.h"
#include "game/form1.h"
#include "play/par.h"
#include "play/share_line.h"

namespace play {

// `pattern` with %1, %2... put in from `args` in one pass, so that an
// argument holding a '%' is left as it is; a slot with no argument is left out.
std::string filledIn(std::string_view pattern, std::initializer_list<std::string_view> args);

class Speech {
 public:
  explicit Speech(const forms::TextTable& texts = forms::TextTable::builtIn());

  const forms::TextTable& texts() const { return texts_; }
  // A text of the table with its slots filled.
  std::string text(const char* key, std::initializer_list<std::string_view> args = {}) const;
  std::string colour(int index) const;

  // --- Names of what is on the window ---
  std::string blockName(const game::Form1& form, int slot) const;
  std::string blockDescription(const game::Form1& form, int slot) const;
  // A figure with its band; a hidden figure keeps its value to itself.
  std::string figureName(const game::Form1& form, int k) const;
  std::string swatchName(const game::Form1& form, int k) const;
  // The status box in words: the cuts, the regions or the limit, in Japanese.
  std::string statusName(const game::Form1& form) const;
  // The board's block count and next colour.
  std::string boardState(const game::Form1& form) const;
  // The rules as the title picture shows them, read as one text.
  std::string rules() const;
  std::string titleShown() const;
  // The dialog's words: the congratulations and the cuts the game took.
  std::string dialogWords(const game::Form1& form) const;
  // The key help.
  std::string keys() const;

  // --- News ---
  std::string refusal(game::Refusal why) const;
  // The block under a point, where on it the point is and how a cut there would go.
  std::string cursorAt(const game::Form1& form, int x, int y) const;
  // F: the six figures and the next colour.
  std::string figures(const game::Form1& form) const;
  // One figure as news: colour, value (or that it is hidden) and band;
  // `crossed` when it just moved into or out of the band.
  std::string figureNews(const game::Form1& form, int k, bool crossed) const;
  // The solved news: how many cuts the game took, and the par of its layout when known.
  std::string solved(int cuts) const;
  // The par of the layout in play, as far as it is known; unknown for a new layout.
  void setPar(ParRange par) { par_ = par; }
  // The fewest cuts still needed from the position in play, as far as known.
  std::string parLeft(const ParResult& result) const;

 private:
  const forms::TextTable& texts_;
  ParRange par_;
};

// What a handler changed, in words: the game as the last look left it against
// the game now.
class News {
 public:
  // Nothing on the first look. `keysHeard`: a key reached the board since
  // start-up; `dialogMade`: the congratulations dialog was ever made.
  std::string take(const game::Form1& form, const Speech& speech, bool keysHeard, bool dialogMade);
  // The next look starts afresh, as when a reader arrives.
  void forget() { before_.valid = false; }
  // The last news taken was a cut's, and the game is not solved yet.
  bool cutLeftUnsolved() const { return cutLeftUnsolved_; }

 private:
  struct Seen {
    bool valid = false;
    std::vector<game::Block> blocks;
    std::array<std::string, 6> figures;
    std::array<bool, 6> inBand{};
    bool title = false;
    bool hidden = false;
    std::string status;
  };
  Seen before_;
  // A cut was made since start-up.
  bool played_ = false;
  bool cutLeftUnsolved_ = false;
};

}  // namespace play
