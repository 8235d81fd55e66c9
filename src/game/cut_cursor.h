// The keyboard's cut cursor over the board, and whether a block may still be cut.
#pragma once

#include <optional>
#include <utility>

namespace game {

class Form1;
struct Block;

// A point on the board that the arrow keys move. It is hidden until the
// first arrow key and always lies on the board's pixels.
class CutCursor {
 public:
  enum class Key { Left, Right, Up, Down };
  static constexpr int kStep = 1;
  static constexpr int kBigStep = 10;

  // The board rectangle in pixels, both corners included. Moves a shown
  // cursor back inside when the board shrinks.
  void setBounds(int left, int top, int right, int bottom);
  void setBounds(const Form1& form);

  // The first arrow shows the cursor at `start` (or the board's centre) and
  // does not move it; later arrows move it by 1, or 10 with Shift.
  void arrow(Key key, bool shift, std::optional<std::pair<int, int>> start = std::nullopt);
  void show(int x, int y);
  // Ctrl+arrow: along the cursor's row or column to the nearest block middle
  // beyond it; false when no block lies that way.
  bool jump(const Form1& form, Key key);
  // Home: to the middle of the block under the cursor.
  bool centre(const Form1& form);
  void hide() { visible_ = false; }

  bool visible() const { return visible_; }
  int x() const { return x_; }
  int y() const { return y_; }

 private:
  void clamp();

  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  int x_ = 0, y_ = 0;
  bool visible_ = false;
};

// Whether some press can still cut the block in `slot` with the next colour.
bool mayBeCut(const Form1& form, int slot);

// The block under a point: the first with the point strictly inside, else the
// first whose outline it lies on; 0 off every block.
int blockAt(const Form1& form, int x, int y);

// Why a press at (x, y) would cut nothing, or None when it cuts there.
enum class Refusal { None, Limit, NoBlock, NearEdge, NextColour };
Refusal refusalAt(const Form1& form, int x, int y);

}  // namespace game
