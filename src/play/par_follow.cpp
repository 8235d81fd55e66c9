// Which positions of the game in play are searched, and how far.
#include "play/par_follow.h"

#include <algorithm>
#include <utility>

#include "game/form1.h"

namespace play {

namespace {

// The `atLeast` bound is left out on purpose: it is knowledge about the position, not part of it.
// `look` may have raised it in the followed copy, while a fresh `positionOf` leaves it at 0, so
// comparing it would make an unchanged board look new.
bool samePosition(const ParPosition& a, const ParPosition& b) {
  if (a.areas != b.areas || a.boardArea != b.boardArea || a.next != b.next || a.cutsLeft != b.cutsLeft ||
      a.blocks.size() != b.blocks.size())
    return false;
  for (std::size_t i = 0; i < a.blocks.size(); ++i) {
    const ParBlock& x = a.blocks[i];
    const ParBlock& y = b.blocks[i];
    if (x.left != y.left || x.top != y.top || x.right != y.right || x.bottom != y.bottom ||
        x.colour != y.colour)
      return false;
  }
  return true;
}

}  // namespace

std::optional<ParFollow::Job> ParFollow::look(const game::Form1& form) {
  ParPosition position = positionOf(form);
  if (followed_ && samePosition(*followed_, position)) return std::nullopt;
  // One cut after a position with a lower bound: a solution from here would
  // be one from there with a cut less.
  const bool oneCutOn = followed_ && position.blocks.size() == followed_->blocks.size() + 1 &&
                        position.cutsLeft + 1 == followed_->cutsLeft;
  // A par of 5 before the cut gives at least 4 after it. The clamp keeps the bound between 0 and
  // the cuts that remain.
  if (oneCutOn && (current_.state == ParResult::State::Proven || current_.state == ParResult::State::Open))
    position.atLeast = std::clamp(current_.low - 1, 0, position.cutsLeft);
  cuts_ = cutsMade(form);
  followed_ = position;
  // The ticket moves on before the early returns below, so a late result for the earlier position
  // is refused even when no new job is handed out.
  ++ticket_;

  if (cuts_ == 0 && start_ && samePosition(*start_, position)) {
    current_ = startResult_;
    settled_ = true;
    return std::nullopt;
  }
  current_ = quickPar(position);
  if (current_.state != ParResult::State::Open) {
    settled_ = true;
    return std::nullopt;
  }
  current_.low = std::max(current_.low, position.atLeast);
  settled_ = false;
  Job job;
  job.ticket = ticket_;
  job.nodes = cuts_ == 0 ? 0 : kPlayNodes;
  job.position = std::move(position);
  return job;
}

bool ParFollow::found(std::uint64_t ticket, const ParResult& result, bool final) {
  if (ticket != ticket_ || settled_) return false;
  current_ = result;
  settled_ = final;
  // Only a proven result is kept for the layout's start. `look` reports a kept one as settled
  // without searching, so an open range stored here would never be narrowed.
  if (final && cuts_ == 0 && result.proven() && followed_) {
    start_ = followed_;
    startResult_ = result;
  }
  return true;
}

}  // namespace play
