// The keyboard's cut cursor over the board, and whether a block may still be cut.
#include "game/cut_cursor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/form1.h"

namespace game {

namespace {

int whole(float v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -1.0e6F, 1.0e6F)));
}

}  // namespace

void CutCursor::setBounds(int left, int top, int right, int bottom) {
  left_ = std::min(left, right);
  right_ = std::max(left, right);
  top_ = std::min(top, bottom);
  bottom_ = std::max(top, bottom);
  clamp();
}

void CutCursor::setBounds(const Form1& form) {
  setBounds(whole(form.boardLeft), whole(form.boardTop), whole(form.boardRight), whole(form.boardBottom));
}

void CutCursor::arrow(Key key, bool shift, std::optional<std::pair<int, int>> start) {
  if (!visible_) {
    if (start) {
      show(start->first, start->second);
    } else {
      show(left_ + (right_ - left_) / 2, top_ + (bottom_ - top_) / 2);
    }
    return;
  }
  const int step = shift ? kBigStep : kStep;
  switch (key) {
    case Key::Left:
      x_ -= step;
      break;
    case Key::Right:
      x_ += step;
      break;
    case Key::Up:
      y_ -= step;
      break;
    case Key::Down:
      y_ += step;
      break;
  }
  clamp();
}

void CutCursor::show(int x, int y) {
  x_ = x;
  y_ = y;
  visible_ = true;
  clamp();
}

void CutCursor::clamp() {
  x_ = std::clamp(x_, left_, right_);
  y_ = std::clamp(y_, top_, bottom_);
}

bool mayBeCut(const Form1& form, int slot) {
  if (slot < 1 || slot > form.BlocksInUse()) return false;
  // The press that would cut it needs a slot for the new block.
  if (form.blockCount + 1 >= Form1::kBlockLimit) return false;
  // Presses land on whole numbers: the whole point nearest the block's middle
  // is the one farthest from its edges, so the block may be cut at all if it
  // may be cut there.
  const Block& b = form.BlockTable(slot);
  const float x = std::floor((b.left + b.right) / 2);
  const float y = std::floor((b.top + b.bottom) / 2);
  return form.CuttableSlotAt(x, y) == slot;
}

}  // namespace game
