// The keyboard's cut cursor over the board, and whether a block may still be cut.
#include "game/cut_cursor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/form1.h"

namespace game {

namespace {

// Moves a keyboard cursor over the board and predicts, without changing the game, what a press
// there would do. CutCursor keeps a rectangle, a point and a shown flag; its moves end in clamp,
// so the bounds must be set before the cursor is shown. The free functions read Form1's block
// table and ask CuttableSlotAt, the same test SplitAt applies to a real press.
int whole(float v) {
  // NaN is the one value unequal to itself; std::clamp would let it through to lround.
  if (!(v == v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -1.0e6F, 1.0e6F)));
}

// A block's middle on whole pixels, as the press that cuts it lands.
int middle(float low, float high) { return whole(std::floor((low + high) / 2)); }

}  // namespace

void CutCursor::setBounds(int left, int top, int right, int bottom) {
  // Sorting the corners keeps low at or below high, which std::clamp requires.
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

bool CutCursor::jump(const Form1& form, Key key) {
  if (!visible_) return false;
  const bool across = key == Key::Left || key == Key::Right;
  const bool forward = key == Key::Right || key == Key::Down;
  const int along = across ? x_ : y_;
  const int other = across ? y_ : x_;
  std::optional<int> best;
  for (int slot = 1; slot <= form.BlocksInUse(); ++slot) {
    const Block& b = form.BlockTable(slot);
    const float low = across ? b.top : b.left;
    const float high = across ? b.bottom : b.right;
    // Outlines count, so a cursor on a shared edge considers the blocks on both sides.
    if (!(low <= other && other <= high)) continue;
    const int m = across ? middle(b.left, b.right) : middle(b.top, b.bottom);
    // The strict comparison skips a middle the cursor already stands on, so repeated jumps
    // advance. From 50 with middles at 30, 50 and 80, Right picks 80 and Left picks 30.
    if (forward ? m <= along : m >= along) continue;
    if (!best || (forward ? m < *best : m > *best)) best = m;
  }
  if (!best) return false;
  (across ? x_ : y_) = *best;
  clamp();
  return true;
}

bool CutCursor::centre(const Form1& form) {
  if (!visible_) return false;
  const int slot = blockAt(form, x_, y_);
  if (slot == 0) return false;
  const Block& b = form.BlockTable(slot);
  show(middle(b.left, b.right), middle(b.top, b.bottom));
  return true;
}

void CutCursor::clamp() {
  x_ = std::clamp(x_, left_, right_);
  y_ = std::clamp(y_, top_, bottom_);
}

bool mayBeCut(const Form1& form, int slot) {
  if (slot < 1 || slot > form.BlocksInUse()) return false;
  // The press that would cut it needs a slot for the new block.
  if (!form.HasFreeSlot()) return false;
  // Presses land on whole numbers: the whole point nearest the block's middle
  // is the one farthest from its edges, so the block may be cut at all if it
  // may be cut there.
  const Block& b = form.BlockTable(slot);
  const float x = std::floor((b.left + b.right) / 2);
  const float y = std::floor((b.top + b.bottom) / 2);
  return form.CuttableSlotAt(x, y) == slot;
}

int blockAt(const Form1& form, int x, int y) {
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  int touched = 0;
  for (int slot = 1; slot <= form.BlocksInUse(); ++slot) {
    const Block& b = form.BlockTable(slot);
    if (b.left < fx && fx < b.right && b.top < fy && fy < b.bottom) return slot;
    // Kept only as a fallback, since a later slot may hold the point strictly inside.
    if (touched == 0 && b.left <= fx && fx <= b.right && b.top <= fy && fy <= b.bottom) touched = slot;
  }
  return touched;
}

Refusal refusalAt(const Form1& form, int x, int y) {
  if (!form.HasFreeSlot()) return Refusal::Limit;
  if (form.LeftPressAt(x, y) == Form1::Press::Cuts) return Refusal::None;
  if (!form.HearsPressAt(x)) return Refusal::NoBlock;
  const int slot = blockAt(form, x, y);
  if (slot == 0) return Refusal::NoBlock;
  const Block& b = form.BlockTable(slot);
  if (static_cast<int>(b.colour) == form.NextColourIndex()) return Refusal::NextColour;
  return Refusal::NearEdge;
}

}  // namespace game
