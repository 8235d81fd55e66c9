// The keyboard's cut cursor over the board, and what a press there would do.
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

// The last slot in use; past the limit blockCount reads 200 with 199 blocks.
int lastSlot(const Form1& form) { return std::clamp<int>(form.blockCount, 0, BlockSlots::kSlots); }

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

int blockCutBy(const Form1& form, double x, double y) {
  // The press handler's own refusals, then the cut's.
  if (form.blockCount >= 200) return 0;
  if (x > static_cast<double>(form.boardLeft) + static_cast<double>(form.boardRight)) return 0;
  if (!(x == x) || !(y == y)) return 0;
  const float px = static_cast<float>(std::nearbyint(std::clamp(x, -32768.0, 32767.0)));
  const float py = static_cast<float>(std::nearbyint(std::clamp(y, -32768.0, 32767.0)));
  for (int slot = 1; slot <= BlockSlots::kSlots; ++slot) {
    const Block& b = form.BlockTable(slot);
    if (!(b.left < px && b.top < py && px < b.right && py < b.bottom)) continue;
    if (std::fabs(b.left - px) < 4 || std::fabs(b.right - px) < 4 || std::fabs(b.top - py) < 4 ||
        std::fabs(b.bottom - py) < 4) {
      return 0;
    }
    if (b.colour == static_cast<float>(form.nextColour - 9)) return 0;
    if (form.blockCount + 1 >= 200) return 0;
    return slot;
  }
  return 0;
}

bool mayBeCut(const Form1& form, int slot) {
  if (slot < 1 || slot > lastSlot(form)) return false;
  if (form.blockCount + 1 >= 200) return false;
  const Block& b = form.BlockTable(slot);
  if (b.colour == static_cast<float>(form.nextColour - 9)) return false;
  // A whole-number point at least 4 from every edge.
  return b.right - b.left >= 8 && b.bottom - b.top >= 8;
}

}  // namespace game
