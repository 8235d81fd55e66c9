// The keys of the game, what each does in the situation it comes in, and
// what the front end is asked to do about it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace play {

// The keys the game gives a meaning to. A front end turns its own key
// events into these and hands everything else to its toolkit.
enum class Key : std::uint8_t {
  Other,
  Left,
  Right,
  Up,
  Down,
  Space,
  Enter,
  Escape,
  Home,
  F1,
  C,  // count the regions
  F,  // the figures, spoken
  G,  // the cut guide
  H,  // the key help
  M,  // the colour marks; with Shift the cues
  N,  // with Ctrl: a new game
  Q,  // with Ctrl: quit
  // The results: taken by the results window and the day's layout.
  P,
  R,
  D,
};

struct KeyPress {
  Key key = Key::Other;
  bool shift = false;
  bool ctrl = false;
  // Alt or Meta: the window's and its menus'.
  bool alt = false;
  // Held down: the system repeats it.
  bool autoRepeat = false;
  // What the key types, in UTF-8, for the menus' access keys; may be empty.
  std::string text;
};

// Where the key arrives.
enum class Situation : std::uint8_t {
  Board,   // the game in play
  Title,   // the title picture is up over the board
  Dialog,  // the congratulations dialog is up
  Menu,    // a menu of the menu bar is open
};

// What the front end carries out; the cursor, the guide and the marks are
// the layer's own and already changed when the reply comes.
enum class Command : std::uint8_t {
  None,
  Cut,            // a left press at (x, y), through the game's own press handler
  CountRegions,   // as a click on the status box
  CloseTitle,     // as a click on the title picture
  CloseDialog,    // as a click on the dialog
  ShowTitle,      // the menu command ポルテノについて
  NewGame,        // 始めから
  Quit,           // ゲーム終了
  ToggleFigures,  // 数値表示
  OpenMenu,       // the menu bar's menu `menu` opens, item `item` active
  MoveInMenu,     // the open menu's active item is now `item`, or another menu opened
  CloseMenu,      // no menu open any more
  // The results.
  ShowResults,      // P: the results, shown or hidden, and spoken
  SameLayoutAgain,  // R: the layout in play dealt again, one attempt more
  TodaysLayout,     // D: the day's layout
  ReplayPar,        // Shift+P: a par solution played in the results' own board
};

struct Reply {
  // The key is the game's: the front end keeps it from its toolkit.
  bool taken = false;
  Command command = Command::None;
  int x = 0;  // Cut: the press's point
  int y = 0;
  int menu = -1;  // OpenMenu, MoveInMenu: the menu and its active item
  int item = -1;
  bool beep = false;
  // The cursor moved: its block is told once it rests.
  bool cursorMoved = false;
  // The overlay (cursor, guide, marks, cues) may have changed.
  bool overlayChanged = false;
  // The marks' choice changed and is kept for later runs.
  bool marksChanged = false;
  // Said at once.
  std::string words;
};

// A key on the congratulations dialog, which the game calls modal: the keys
// that close it do, once each, and nothing reaches the game.
Reply dialogKey(const KeyPress& press);

// The menu bar by keys: ゲーム with 始めから and ゲーム終了, オプション with
// 数値表示, and ポルテノについて, a command on the bar itself.
inline constexpr int kMenus = 2;
int menuItems(int menu);
// The menu command of an item.
Command menuCommand(int menu, int item);
// The text keys of the bar's entries and of a menu's items, whose captions
// carry the access keys.
const char* menuTextKey(int menu);
const char* itemTextKey(int menu, int item);

// Whether `typed` is one of the access keys a caption marks with '&': the
// Latin letter after the first mark, in either case, when `latin`, and the
// kana after a later mark, half- or full-width, as a kana keyboard types it.
bool isAccessKey(std::string_view caption, std::string_view typed, bool latin);

// A caption as a screen reader says it: "ゲーム" for "ゲーム(&G&ｹ)". A
// bracket holding an '&' and no other bracket goes whole, any other '&'
// goes, "&&" stays an ampersand, and the spaces around go.
std::string withoutAccessKeys(std::string_view caption);

}  // namespace play
