// The par's view of a game: what a cut can still change, copied out of it.
#include <algorithm>
#include <cmath>
#include <memory>

#include "forms/null_host.h"
#include "forms/random.h"
#include "game/form1.h"
#include "play/par.h"

namespace play {

ParPosition positionOf(const game::Form1& form) {
  ParPosition position;
  // The form's slots count from 1, so slot 1 becomes block 0 of the position.
  for (int slot = 1; slot <= form.BlocksInUse(); ++slot) {
    const game::Block& b = form.BlockTable(slot);
    position.blocks.push_back({static_cast<int>(std::lround(b.left)), static_cast<int>(std::lround(b.top)),
                               static_cast<int>(std::lround(b.right)),
                               static_cast<int>(std::lround(b.bottom)), static_cast<int>(b.colour)});
  }
  for (std::size_t k = 0; k < position.areas.size(); ++k) {
    const double a = form.ColourArea[k];
    // The clamp comes before the rounding so the value fits a `long long`; infinity and NaN, which
    // no clamp could settle, count as 0.
    position.areas[k] = std::isfinite(a) ? std::llround(std::clamp(a, -1e15, 1e15)) : 0;
  }
  position.boardArea = static_cast<double>(form.boardArea);
  position.next = std::clamp(form.NextColourIndex(), 0, 5);
  // With the block count one below the limit no cut is left; two below leaves one.
  position.cutsLeft = std::max(0, game::Form1::kBlockLimit - 1 - static_cast<int>(form.blockCount));
  return position;
}

// A game starts from six blocks and each cut adds one, so nine blocks mean three cuts. Fewer than
// six read as none.
int cutsMade(const game::Form1& form) { return std::max(0, form.BlocksInUse() - 6); }

ParPosition layoutPosition(std::uint64_t number) {
  forms::NullHost host;
  forms::ClockRandom random;
  // The seed is fixed before the form exists, so whatever it draws while being built and loaded
  // follows from `number` and the same number deals the same layout.
  random.fixSeed(number);
  const auto form = std::make_unique<game::Form1>(host, random);
  form->Form_Load();
  form->Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
  return positionOf(*form);
}

}  // namespace play
