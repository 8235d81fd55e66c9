// Which positions of the game in play have their par searched, and how far:
// the same on both front ends, whatever runs the search (a thread, a worker).
#pragma once

#include <cstdint>
#include <optional>

#include "play/par.h"

namespace game {
class Form1;
}

namespace play {

class ParFollow {
 public:
  // A search to run: one at a time, each new one ending the one before.
  struct Job {
    std::uint64_t ticket = 0;
    ParPosition position;
    std::uint64_t nodes = 0;  // as ParLimits::nodes
  };

  // The game after a handler. A position already followed gives nothing; a
  // new one is what is known of it with no search, and a job when that is
  // not the end of it. The layout's start is searched until proven: it is the
  // score's par, and the player has not cut yet. A later position is searched
  // as far as kPlayNodes, so no click pays for a long proof.
  std::optional<Job> look(const game::Form1& form);

  // What the search of `ticket` found: each narrower range, then `final`.
  // False for a position the game has left, whose result is dropped.
  bool found(std::uint64_t ticket, const ParResult& result, bool final);

  // What is known of the position in play.
  const ParResult& current() const { return current_; }
  // Nothing more will come for it.
  bool settled() const { return settled_; }
  // The cuts the game had made at it: 0 at the layout's start.
  int cuts() const { return cuts_; }
  std::uint64_t ticket() const { return ticket_; }

 private:
  std::optional<ParPosition> followed_;
  ParResult current_;
  bool settled_ = true;
  int cuts_ = 0;
  std::uint64_t ticket_ = 0;
  // The last layout start proven, so playing it again needs no search.
  std::optional<ParPosition> start_;
  ParResult startResult_;
};

}  // namespace play
