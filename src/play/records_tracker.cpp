// Follows the game in play for its result.
#include "play/records_tracker.h"

#include "game/form1.h"

namespace play {

// The first start after a solve keeps finished_, so the solved game outlasts the next deal; the
// start after that clears it.
void GameTracker::start(const LayoutName& layout, int blocks) {
  if (dealAfterSolve_) {
    dealAfterSolve_ = false;
  } else {
    finished_.reset();
  }
  current_ = GameRecord{};
  current_.layout = layout;
  blocks_ = blocks;
  seen_ = true;
}

GameTracker::Change GameTracker::observe(const game::Form1& form, const LayoutName& layout) {
  Change change;
  const int blocks = form.BlocksInUse();
  // Fewer blocks under the same layout also mean a new game; a restart before any cut leaves the
  // count equal and goes unnoticed here.
  if (!seen_ || !(layout == current_.layout) || blocks < blocks_) {
    start(layout, blocks);
    change.started = true;
    return change;
  }
  if (blocks > blocks_ && !current_.solved) {
    blocks_ = blocks;
    current_.inBand.push_back(coloursInBand(form));
    // Grows in step with inBand, so the new cut has a slot before its range arrives.
    current_.left.emplace_back();
    change.cut = true;
    if (current_.inBand.back() == 6) {
      current_.solved = true;
      change.solved = true;
      finished_ = current_;
      dealAfterSolve_ = true;
    }
  }
  return change;
}

void GameTracker::restarted(const game::Form1& form, const LayoutName& layout) {
  // Restarting the game the finished one stays through lets it go.
  dealAfterSolve_ = false;
  start(layout, form.BlocksInUse());
}

void GameTracker::setPar(const LayoutName& layout, ParRange par) {
  if (layout == current_.layout) current_.par = par;
}

void GameTracker::parFound(int cuts, const ParResult& result) {
  const ParRange range = rangeOf(result);
  if (cuts > 0) {
    setLeft(current_.layout, cuts, range);
  } else if (range.known()) {
    // An unknown range never gets here, so it cannot overwrite a par already set.
    setPar(current_.layout, range);
  }
}

void GameTracker::setLeft(const LayoutName& layout, int cut, ParRange left) {
  // Drops a result for another layout or a cut out of range; cut 3 fills left[2].
  if (!(layout == current_.layout) || cut < 1 || cut > current_.cuts()) return;
  current_.left[static_cast<std::size_t>(cut - 1)] = left;
}

}  // namespace play
