// The play aids written once for both front ends: the keys, the cut cursor,
// the cut guide, the colour marks and cues as pixels, and the news a screen
// reader hears. A front end turns its events into calls here, carries out
// the reply's command on the game, draws the overlay and says the words.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "game/cut_cursor.h"
#include "game/form1.h"
#include "play/keys.h"
#include "play/overlay.h"
#include "play/speech.h"

namespace play {

// The keyboard's cut cursor: the core's cursor and where the pointer last
// was on the board, where the first arrow shows it.
class Cursor {
 public:
  // The first arrow (or Space, Enter, Ctrl+arrow, Home) shows the cursor
  // where the pointer last was on the board, or at the board's centre.
  void arrow(const game::Form1& form, game::CutCursor::Key key, bool shift);
  bool jump(const game::Form1& form, game::CutCursor::Key key);
  bool centre(const game::Form1& form);
  void hide() { cursor_.hide(); }
  // The pointer is at (x, y) over the view; only a point on the board counts.
  void pointerAt(const game::Form1& form, int x, int y);
  std::optional<std::pair<int, int>> pointer() const { return pointer_; }

  bool visible() const { return cursor_.visible(); }
  int x() const { return cursor_.x(); }
  int y() const { return cursor_.y(); }
  const game::CutCursor& core() const { return cursor_; }

 private:
  game::CutCursor cursor_;
  std::optional<std::pair<int, int>> pointer_;
};

// How long a cut's news waits for the par of the position it left before it
// is told with what is known by then; the search in play mostly ends in ten
// milliseconds natively and a few times that on the page.
inline constexpr int kParNewsWaitMs = 300;

class Play {
 public:
  explicit Play(game::Form1& form, const forms::TextTable& texts = forms::TextTable::builtIn());

  // The one entry point for keys.
  Reply key(const KeyPress& press, Situation situation);

  // The pointer moved over the view to (x, y). `real`: the pointer itself
  // moved, which hides the keyboard's cursor; a window appearing under a
  // still pointer sends moves too. Returns whether the overlay changed.
  bool pointerMoved(int x, int y, bool real);
  // The pointer left the view.
  bool pointerLeft();
  // A mouse button went down on the view: the keyboard's cursor goes.
  bool buttonPressed();

  // The overlay in painting order, each part on top of the one before: the
  // cues and marks, the cut guide, the crosshair. Front ends fill these pixels.
  Fills marksFills() const;
  Guide guide() const;
  Fills guideFills() const;
  Fills cursorFills() const;
  Fills overlay() const;

  const Cursor& cursor() const { return cursor_; }
  bool guideOn() const { return guideOn_; }
  bool marksOn() const { return marksOn_; }
  bool cuesOn() const { return cuesOn_; }
  void setMarks(bool on) { marksOn_ = on; }
  void setCues(bool on) { cuesOn_ = on; }
  // A key reached the board since start-up: the key help has been offered.
  bool keysHeard() const { return keysHeard_; }

  // The texts: the block under the cursor, and what the last handler changed.
  std::string cursorText() const;
  // After every handler: what changed, in words, or nothing. `dialogMade`:
  // the congratulations dialog was ever made.
  std::string news(bool dialogMade);
  void forgetNews() {
    news_.forget();
    held_.clear();
  }
  // With the par followed, the news of a cut that leaves the game unsolved is
  // kept back until the par of the new position settles, then told with the
  // fewest cuts still needed as one piece: a reader drops a piece of news
  // that a newer one overtakes before it is read. Off unless a front end
  // follows the par.
  void tellCutsLeft(bool on) { tellCutsLeft_ = on; }
  // News is kept back: parSettled() tells it, when the par of the position
  // in play settles or kParNewsWaitMs after the news at the latest.
  bool newsHeld() const { return !held_.empty(); }
  // The news kept back with the cuts still needed, as far as `result` knows
  // them; a position past solving is said so once. "" when none is kept.
  std::string parSettled(const ParResult& result);
  const Speech& speech() const { return speech_; }
  // The par of the layout in play, for the solved news; unknown again for a new layout.
  void setPar(ParRange par) { speech_.setPar(par); }
  const game::Form1& form() const { return form_; }

  // The menu open by keys, -1 for none, and its active item.
  int openMenu() const { return menu_; }
  int activeItem() const { return item_; }
  // A menu opened or closed by the pointer.
  void setOpenMenu(int menu, int item = 0);

 private:
  Reply boardKey(const KeyPress& press);
  Reply menuKey(const KeyPress& press);
  Reply accessKey(const KeyPress& press);
  void arrow(game::CutCursor::Key direction, bool shift);

  game::Form1& form_;
  Speech speech_;
  Cursor cursor_;
  News news_;
  bool tellCutsLeft_ = false;
  std::string held_;
  bool unsolvableTold_ = false;
  bool guideOn_ = false;
  bool marksOn_ = false;
  bool cuesOn_ = false;
  bool keysHeard_ = false;
  bool pointerOnBoard_ = false;
  int menu_ = -1;
  int item_ = -1;
};

// Carries out a reply's game command through the core's own handlers, for a
// front end (or a tool) with no widgets of its own to route it through.
// CloseDialog is the host's to carry out, the results' commands the score's.
void carryOutInCore(game::Form1& form, const Reply& reply);

}  // namespace play
