// Follows the game in play for its result: when a layout starts, each cut
// with the colours it left inside the band, and the solve; and keeps the
// finished game for the results until the game after it ends.
#pragma once

#include <cstdint>
#include <optional>

#include "play/par.h"
#include "play/share_line.h"

namespace game {
class Form1;
}

namespace play {

class GameTracker {
 public:
  struct Change {
    bool started = false;  // a layout was dealt (a new game, the same again, the day's)
    bool cut = false;      // one cut more
    bool solved = false;   // the cut that solved it
  };

  // After every handler: what changed since the last look. `layout` names the
  // layout in play. A deal is seen by the layout's name changing or the block
  // count falling back; a cut by the count rising.
  Change observe(const game::Form1& form, const LayoutName& layout);
  // The same layout dealt again, which nothing on the board may show (a game
  // restarted before its first cut): call before the next observe.
  void restarted(const game::Form1& form, const LayoutName& layout);

  // The game in play.
  const GameRecord& current() const { return current_; }
  // The last game solved, kept while the game after it is played and until
  // that one is solved, restarted or left for another.
  const std::optional<GameRecord>& finished() const { return finished_; }

  // The par of the layout in play, from its start, as far as it is known;
  // ignored when `layout` is no longer the one in play.
  void setPar(const LayoutName& layout, ParRange par);
  // The fewest cuts still needed after cut `cut` (from 1) of the game in
  // play, as far as known; ignored for another layout or a cut not made.
  void setLeft(const LayoutName& layout, int cut, ParRange left);
  // What the par's follower knows of the position in play, `cuts` into the
  // game: at the start the layout's par (the same board again keeps the one
  // it had until this is known), after a cut what that cut left.
  void parFound(int cuts, const ParResult& result);

 private:
  void start(const LayoutName& layout, int blocks);

  GameRecord current_;
  std::optional<GameRecord> finished_;
  bool seen_ = false;
  int blocks_ = 0;
  // The deal that follows a solve is the one the finished game stays through.
  bool dealAfterSolve_ = false;
};

}  // namespace play
