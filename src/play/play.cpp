// The play aids written once for both front ends.
#include "play/play.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

namespace play {

namespace {

using Direction = game::CutCursor::Key;

// The code points of UTF-8 text; a broken sequence reads as nothing.
std::vector<char32_t> codePoints(std::string_view text) {
  // Any malformed byte returns an empty list for the whole text, never the part read so far, so
  // callers see either all the characters or none.
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length of the sequence. A continuation byte in this place
    // matches no pattern and gives 0, which is refused below together with a sequence cut off by
    // the end of the text.
    const std::size_t length = lead < 0x80         ? 1
                               : (lead >> 5) == 6  ? 2
                               : (lead >> 4) == 14 ? 3
                               : (lead >> 3) == 30 ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size()) return {};
    // The mask drops the length bits: for three bytes 0x7F >> 3 is 0x0F, which keeps the lead's
    // four payload bits. Each following byte then adds six.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return {};
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

// Half-width katakana as a kana keyboard's input method types them, full-width.
char32_t fullWidth(char32_t c) {
  constexpr std::u32string_view kFull =
      U"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラ"
      U"リルレロワン";
  // The table runs in code point order from U+FF66, so the offset is the index: U+FF71 is entry
  // 11, the full-width ア. Characters outside the range pass through unchanged.
  if (c >= 0xFF66 && c < 0xFF66 + kFull.size()) return kFull[c - 0xFF66];
  return c;
}

char32_t lowered(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// `count` says how many of the two slots are in use. An unused slot holds a null key, so readers
// must check the item against `menuItems` before they index.
struct MenuEntry {
  const char* textKey;
  std::array<const char*, 2> items;
  std::array<Command, 2> commands;
  int count;
};
constexpr std::array<MenuEntry, kMenus> kMenuBar = {{
    {"z_game", {"z_start", "z_end"}, {Command::NewGame, Command::Quit}, 2},
    {"z_opt", {"z_numeric", nullptr}, {Command::ToggleFigures, Command::None}, 1},
}};
// The bar's last entry is a command of its own.
constexpr const char* kAboutKey = "z_about";

// Whether no modifier is held that would make the press a different key; Shift is tolerated only
// where the caller handles it itself.
bool plain(const KeyPress& p, bool shiftAllowed) { return !p.ctrl && !p.alt && (shiftAllowed || !p.shift); }

bool isArrow(Key k) { return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down; }

Direction directionOf(Key k) {
  return k == Key::Left    ? Direction::Left
         : k == Key::Right ? Direction::Right
         : k == Key::Up    ? Direction::Up
                           : Direction::Down;
}

bool closesPicture(const KeyPress& p) {
  return plain(p, false) && (p.key == Key::Space || p.key == Key::Enter || p.key == Key::Escape);
}

// Ctrl+N and Ctrl+Q, wherever the board or the title has the keys.
Command shortcut(const KeyPress& p) {
  // Exactly Ctrl: with Alt or Shift added the press is no shortcut and goes on to the later
  // checks.
  if (!p.ctrl || p.alt || p.shift) return Command::None;
  if (p.key == Key::N) return Command::NewGame;
  if (p.key == Key::Q) return Command::Quit;
  return Command::None;
}

// A reply that claims the key. With no command it swallows the press, so that nothing else acts on
// it.
Reply taken(Command command = Command::None) {
  Reply r;
  r.taken = true;
  r.command = command;
  return r;
}

}  // namespace

Reply dialogKey(const KeyPress& press) {
  // A held Enter that made the winning cut must not close the dialog; the
  // window's and the menus' keys go to the toolkit, which the dialog blocks.
  if (press.ctrl || press.alt) return {};
  if (closesPicture(press) && !press.autoRepeat) return taken(Command::CloseDialog);
  // Other keys are claimed without effect, so the board's keys do nothing while the dialog is up.
  return taken();
}

int menuItems(int menu) {
  // An unknown menu has 0 items, which is what makes `menuCommand` and `itemTextKey` refuse it
  // before they index the table.
  return menu >= 0 && menu < kMenus ? kMenuBar[static_cast<std::size_t>(menu)].count : 0;
}

Command menuCommand(int menu, int item) {
  if (item < 0 || item >= menuItems(menu)) return Command::None;
  return kMenuBar[static_cast<std::size_t>(menu)].commands[static_cast<std::size_t>(item)];
}

const char* menuTextKey(int menu) {
  // Index `kMenus`, one past the table, stands for the bar's last entry, which has a caption but
  // no items.
  if (menu == kMenus) return kAboutKey;
  return menu >= 0 && menu < kMenus ? kMenuBar[static_cast<std::size_t>(menu)].textKey : "";
}

const char* itemTextKey(int menu, int item) {
  if (item < 0 || item >= menuItems(menu)) return "";
  return kMenuBar[static_cast<std::size_t>(menu)].items[static_cast<std::size_t>(item)];
}

// The first mark in a caption is its Latin key, compared without case and only when `latin` is
// set; later marks are kana keys. With "(&G&ｶ)", typing g matches the first, and either カ or ｶ
// matches the second, because a half-width mark is also tried in its full-width form.
bool isAccessKey(std::string_view caption, std::string_view typed, bool latin) {
  const std::vector<char32_t> t = codePoints(typed);
  // Exactly one character must have been typed. A press that carries no text, or broken text,
  // therefore matches nothing.
  if (t.size() != 1) return false;
  const std::vector<char32_t> c = codePoints(caption);
  bool first = true;
  // The bound leaves a character to read after each '&', so one at the very end of the caption is
  // not a mark.
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    if (c[i] != U'&') continue;
    const char32_t marked = c[++i];
    if (marked == U'&') continue;  // "&&" is an ampersand, no mark
    if (first) {
      first = false;
      if (latin && lowered(t[0]) == lowered(marked)) return true;
      continue;
    }
    if (t[0] == marked || t[0] == fullWidth(marked)) return true;
  }
  return false;
}

// Works in three passes: drop bracketed groups that hold a mark, resolve the remaining '&' signs,
// then trim. "Game (&G)" becomes "Game " and then "Game", while "A && B" becomes "A & B".
std::string withoutAccessKeys(std::string_view caption) {
  // Byte by byte: '(', ')' and '&' never occur inside a UTF-8 sequence.
  std::string kept;
  kept.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '(') {
      std::size_t close = i + 1;
      bool marked = false;
      // The scan stops at another '(' as well as at ')'. A bracket that is never closed, or that
      // holds no mark, is then kept as ordinary text, and an inner bracket gets its own turn.
      while (close < caption.size() && caption[close] != '(' && caption[close] != ')') {
        marked = marked || caption[close] == '&';
        ++close;
      }
      // Jumping to the closing bracket skips the whole group; the loop's own step then moves past
      // it.
      if (marked && close < caption.size() && caption[close] == ')') {
        i = close;
        continue;
      }
    }
    kept += caption[i];
  }
  std::string name;
  name.reserve(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] != '&') {
      // A single '&' is dropped and the character it marks stays; a pair leaves one '&', and the
      // extra step keeps the second from being read as a new mark.
      name += kept[i];
    } else if (i + 1 < kept.size() && kept[i + 1] == '&') {
      name += '&';
      ++i;
    }
  }
  // ASCII white space and the ideographic space, which a Japanese caption may hold.
  static constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
  // Gives the number of bytes to skip, 0 when no space is there. At the end of the name both tests
  // fail, so the loop below stops there and never passes the end.
  const auto leadingSpace = [&name](std::size_t at) -> std::size_t {
    if (at < name.size() && std::isspace(static_cast<unsigned char>(name[at]))) return 1;
    return name.compare(at, kIdeographicSpace.size(), kIdeographicSpace) == 0 ? kIdeographicSpace.size() : 0;
  };
  std::size_t begin = 0;
  while (const std::size_t n = leadingSpace(begin)) begin += n;
  std::size_t end = name.size();
  // The ideographic space takes three bytes, so it is compared as a whole and only when that many
  // remain after `begin`. A caption of nothing but spaces ends up empty.
  while (end > begin) {
    if (std::isspace(static_cast<unsigned char>(name[end - 1]))) {
      --end;
    } else if (end - begin >= kIdeographicSpace.size() &&
               name.compare(end - kIdeographicSpace.size(), kIdeographicSpace.size(), kIdeographicSpace) ==
                   0) {
      end -= kIdeographicSpace.size();
    } else {
      break;
    }
  }
  return name.substr(begin, end - begin);
}

// --- The cursor ------------------------------------------------------------------

void Cursor::arrow(const game::Form1& form, Direction key, bool shift) {
  // The bounds are taken from the form at each move, so the cursor follows the board's present
  // size.
  cursor_.setBounds(form);
  cursor_.arrow(key, shift, pointer_);
}

bool Cursor::jump(const game::Form1& form, Direction key) {
  cursor_.setBounds(form);
  return cursor_.jump(form, key);
}

bool Cursor::centre(const game::Form1& form) { return cursor_.centre(form); }

void Cursor::pointerAt(const game::Form1& form, int x, int y) {
  // Only points on the board, edges included, are remembered. When the pointer wanders off, the
  // last point on the board stays available to `arrow`.
  if (x >= form.boardLeft && x <= form.boardRight && y >= form.boardTop && y <= form.boardBottom)
    pointer_ = std::make_pair(x, y);
}

// --- Keys ------------------------------------------------------------------------

Play::Play(game::Form1& form, const forms::TextTable& texts) : form_(form), speech_(texts) {}

// The order decides who gets a key: a dialog or an open menu comes first and sees even Ctrl+N,
// then the shortcuts, then Alt with a menu letter, and last the board's own keys.
Reply Play::key(const KeyPress& press, Situation situation) {
  switch (situation) {
    case Situation::Dialog:
      return dialogKey(press);
    case Situation::Menu:
      return menuKey(press);
    case Situation::Title: {
      if (const Command c = shortcut(press); c != Command::None) return taken(c);
      if (press.alt && !press.ctrl) return accessKey(press);
      // The title picture takes only the keys that close it; the board's keys do nothing under it.
      if (closesPicture(press)) return press.autoRepeat ? taken() : taken(Command::CloseTitle);
      // Keys that mean something on the board are claimed with no command, so they are spent here;
      // any other key is left for whoever handles it next.
      switch (press.key) {
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
        case Key::Home:
        case Key::F1:
        case Key::C:
        case Key::F:
        case Key::G:
        case Key::H:
        case Key::M:
        case Key::P:
        case Key::R:
        case Key::D:
          return taken();
        default:
          return {};
      }
    }
    case Situation::Board:
      break;
  }
  if (const Command c = shortcut(press); c != Command::None) return taken(c);
  if (press.alt && !press.ctrl) return accessKey(press);
  return boardKey(press);
}

// The menu is opened at its first item and the reply carries both indices, so the front end can
// show the same state that `menuKey` will continue from. A letter that matches no caption leaves
// the key untaken.
Reply Play::accessKey(const KeyPress& press) {
  const forms::TextTable& texts = speech_.texts();
  for (int menu = 0; menu < kMenus; ++menu) {
    if (!isAccessKey(texts.get(menuTextKey(menu)), press.text, true)) continue;
    setOpenMenu(menu, 0);
    Reply r = taken(Command::OpenMenu);
    r.menu = menu_;
    r.item = item_;
    return r;
  }
  if (isAccessKey(texts.get(kAboutKey), press.text, true)) return taken(Command::ShowTitle);
  return {};
}

// Any menu outside the bar closes it: both indices become -1, and a negative `menu_` is how
// `menuKey` knows none is open. An item outside the menu falls back to the first.
void Play::setOpenMenu(int menu, int item) {
  if (menu < 0 || menu >= kMenus) {
    menu_ = item_ = -1;
    return;
  }
  menu_ = menu;
  item_ = item >= 0 && item < menuItems(menu) ? item : 0;
}

Reply Play::menuKey(const KeyPress& press) {
  // The front end may say a menu is open when none was set here. Starting at the first one keeps
  // the indices valid for the table and gives the remainders below a non-zero divisor.
  if (menu_ < 0) setOpenMenu(0, 0);
  Reply r = taken(Command::MoveInMenu);
  const int items = menuItems(menu_);
  // The command is looked up before the menu is closed, since closing sets `menu_` and `item_` to
  // -1.
  const auto chosen = [&](int item) {
    Reply c = taken(menuCommand(menu_, item));
    setOpenMenu(-1);
    return c;
  };
  switch (press.key) {
    case Key::Escape:
      setOpenMenu(-1);
      return taken(Command::CloseMenu);
    case Key::Down:
      item_ = (item_ + 1) % items;
      break;
    case Key::Up:
      // Adding `items - 1` steps back without going negative: from item 0 of 2 it gives 1 % 2, the
      // last item.
      item_ = (item_ + items - 1) % items;
      break;
    case Key::Left:
    case Key::Right:
      // The step wraps within the menus that have items, so the bar's last entry is not reached
      // with the arrows. The new menu starts at its first item.
      setOpenMenu((menu_ + (press.key == Key::Left ? kMenus - 1 : 1)) % kMenus, 0);
      break;
    case Key::Space:
    case Key::Enter:
      // A held key is claimed but chooses nothing, so the press that opened a menu cannot also
      // pick its item by repeating.
      if (press.autoRepeat) return taken();
      return chosen(item_);
    default: {
      // With Ctrl held the letter is not tried as an access key; with Alt or alone it is.
      if (press.ctrl) return taken();
      for (int item = 0; item < items; ++item) {
        if (isAccessKey(speech_.texts().get(itemTextKey(menu_, item)), press.text, true)) return chosen(item);
      }
      return taken();
    }
  }
  r.menu = menu_;
  r.item = item_;
  return r;
}

void Play::arrow(Direction direction, bool shift) { cursor_.arrow(form_, direction, shift); }

// Keys that are claimed set `keysHeard_`, which `news` passes on when it words what happened;
// unclaimed ones return before that and leave the state alone.
Reply Play::boardKey(const KeyPress& press) {
  Reply r;
  if (isArrow(press.key)) {
    const Direction direction = directionOf(press.key);
    if (press.ctrl && !press.alt && !press.shift) {
      // A jump shows a hidden cursor first, then goes on to the next block.
      if (!cursor_.visible()) arrow(direction, false);
      // A jump turns the guide on and leaves it on; a plain arrow does not touch it.
      guideOn_ = true;
      cursor_.jump(form_, direction);
    } else if (plain(press, true)) {
      arrow(direction, press.shift);
    } else {
      // Arrows with any other mix of modifiers are not claimed.
      return r;
    }
    keysHeard_ = true;
    r.taken = r.cursorMoved = r.overlayChanged = true;
    return r;
  }
  // Shift+M and Shift+P are handled ahead of the test below that turns away every press with a
  // modifier.
  if (press.key == Key::M && plain(press, true) && press.shift) {
    keysHeard_ = true;
    r.taken = true;
    // Holding the key must not flip the cues back and forth, so a repeat is claimed and changes
    // nothing.
    if (press.autoRepeat) return r;
    cuesOn_ = !cuesOn_;
    r.overlayChanged = true;
    // Cues are shown with the marks: turning them on brings the marks.
    if (cuesOn_ && !marksOn_) {
      marksOn_ = true;
      r.marksChanged = true;
      r.words = speech_.text("a11y_marks_on");
    } else {
      r.words = speech_.text(cuesOn_ ? "a11y_cues_on" : "a11y_cues_off");
    }
    return r;
  }
  if (press.key == Key::P && plain(press, true) && press.shift) {
    keysHeard_ = true;
    r.taken = true;
    if (!press.autoRepeat) r.command = Command::ReplayPar;
    return r;
  }
  if (!plain(press, false)) return r;
  switch (press.key) {
    // In this switch a repeat usually skips the command but still reaches the shared end, so the
    // held key stays claimed.
    case Key::P:
      if (!press.autoRepeat) r.command = Command::ShowResults;
      break;
    case Key::R:
      if (!press.autoRepeat) r.command = Command::SameLayoutAgain;
      break;
    case Key::D:
      if (!press.autoRepeat) r.command = Command::TodaysLayout;
      break;
    case Key::Space:
    case Key::Enter:
      r.taken = true;
      keysHeard_ = true;
      if (press.autoRepeat) return r;
      if (!cursor_.visible()) {
        // Nothing to cut at yet: the key shows where the cut would go, as a first arrow does.
        arrow(Direction::Left, false);
        r.cursorMoved = r.overlayChanged = true;
        return r;
      }
      // The same path a left press on the board takes; a press the game
      // ignores says nothing of itself, so the key says why.
      r.command = Command::Cut;
      r.x = cursor_.x();
      r.y = cursor_.y();
      r.overlayChanged = true;
      // The command stays Cut even when the press would be ignored; the beep and the reason are
      // added to it. Nothing is cut here: that happens when the reply is carried out.
      if (form_.LeftPressAt(r.x, r.y) == game::Form1::Press::Ignored) {
        r.beep = true;
        r.words = speech_.refusal(game::refusalAt(form_, r.x, r.y));
      }
      return r;
    case Key::Home:
      if (!cursor_.visible()) arrow(Direction::Left, false);
      guideOn_ = true;
      cursor_.centre(form_);
      r.cursorMoved = true;
      break;
    case Key::G:
      if (press.autoRepeat) break;
      guideOn_ = !guideOn_;
      r.words = speech_.text(guideOn_ ? "a11y_guide_on" : "a11y_guide_off");
      break;
    case Key::H:
      if (!press.autoRepeat) r.words = speech_.keys();
      break;
    case Key::F:
      if (!press.autoRepeat) r.words = speech_.figures(form_);
      break;
    case Key::C:
      if (!press.autoRepeat) r.command = Command::CountRegions;
      break;
    case Key::F1:
      r.command = Command::ShowTitle;
      break;
    case Key::M:
      if (press.autoRepeat) break;
      marksOn_ = !marksOn_;
      r.marksChanged = true;
      r.words = speech_.text(marksOn_ ? "a11y_marks_on" : "a11y_marks_off");
      break;
    default:
      // Keys the board does not know leave before the shared end, unclaimed.
      return r;
  }
  keysHeard_ = true;
  r.taken = true;
  r.overlayChanged = true;
  return r;
}

// --- The pointer -------------------------------------------------------------------

bool Play::pointerMoved(int x, int y, bool real) {
  // The guide is taken before anything changes and compared at the end, so the result is true only
  // if the cursor's visibility or the guide differs. Only a `real` move hides the keyboard's
  // cursor; after any other the cursor stays, and so does a guide drawn at it.
  const Guide before = guide();
  const bool shown = cursor_.visible();
  cursor_.pointerAt(form_, x, y);
  pointerOnBoard_ =
      x >= form_.boardLeft && x <= form_.boardRight && y >= form_.boardTop && y <= form_.boardBottom;
  if (real) cursor_.hide();
  return shown != cursor_.visible() || !(before == guide());
}

bool Play::pointerLeft() {
  const Guide before = guide();
  // Only the flag is cleared. The remembered point stays with the cursor, so an arrow pressed
  // later can still use it.
  pointerOnBoard_ = false;
  return !(before == guide());
}

bool Play::buttonPressed() {
  // Read before hiding, so the caller learns whether a cursor actually disappeared.
  const bool shown = cursor_.visible();
  cursor_.hide();
  return shown;
}

// --- The overlay ---------------------------------------------------------------------

Fills Play::marksFills() const {
  Fills fills;
  // Cues depend on the marks: with the marks off nothing is drawn, even if `cuesOn_` is still set.
  // The cues' fills come before the marks' in the list.
  if (!marksOn_) return fills;
  if (cuesOn_) {
    for (const Cue& c : cuesFor(form_)) cueFills(c, fills);
  }
  for (const Mark& m : marksFor(form_)) markFills(m.colour, m.x, m.y, fills);
  return fills;
}

Guide Play::guide() const {
  // An empty guide also serves as "none" in the before-and-after comparisons of the pointer
  // methods.
  if (!guideOn_) return {};
  // The keyboard's cursor, or while it is hidden the pointer over the board.
  if (cursor_.visible()) return guideAt(form_, cursor_.x(), cursor_.y());
  if (pointerOnBoard_ && cursor_.pointer())
    return guideAt(form_, cursor_.pointer()->first, cursor_.pointer()->second);
  return {};
}

Fills Play::guideFills() const {
  Fills fills;
  play::guideFills(guide(), fills);
  return fills;
}

Fills Play::cursorFills() const {
  Fills fills;
  if (cursor_.visible()) crosshairFills(cursor_.x(), cursor_.y(), fills);
  return fills;
}

Fills Play::overlay() const {
  // The order of the list is marks, then guide, then cursor, so a front end that paints it in
  // sequence puts the cursor on top.
  Fills fills = marksFills();
  for (const Fills& part : {guideFills(), cursorFills()}) fills.insert(fills.end(), part.begin(), part.end());
  return fills;
}

// --- Words -------------------------------------------------------------------------------

std::string Play::cursorText() const {
  return cursor_.visible() ? speech_.cursorAt(form_, cursor_.x(), cursor_.y()) : std::string();
}

// News of a cut that leaves the game unsolved can wait in `held_` for the par, and `parSettled`
// then releases it with the cuts left added. If more news comes first, the two are joined: "A"
// held and "B" new become "AB", which is held again or said at once.
std::string Play::news(bool dialogMade) {
  std::string said = news_.take(form_, speech_, keysHeard_, dialogMade);
  if (said.empty()) return {};
  // Whatever was kept back goes first, without the cuts left it waited for.
  said = std::exchange(held_, {}) + said;
  if (!tellCutsLeft_ || !news_.cutLeftUnsolved()) return said;
  held_ = std::move(said);
  return {};
}

std::string Play::parSettled(const ParResult& result) {
  // With nothing held there is no sentence to complete, so the result is not announced and
  // `unsolvableTold_` keeps its value.
  if (held_.empty()) return {};
  std::string said = std::exchange(held_, {});
  const bool unsolvable = result.state == ParResult::State::Unsolvable;
  // That the position cannot be solved is said once in a row: a second such result releases the
  // held news alone. Any other result said here clears the flag, so a later dead end is told
  // again.
  if (!unsolvable || !unsolvableTold_) said += speech_.parLeft(result);
  unsolvableTold_ = unsolvable;
  return said;
}

// Maps a reply to the form's own handlers. Only Cut reads `x` and `y`; commands not listed, such
// as OpenMenu or ReplayPar, do nothing here, so a caller has to deal with them itself.
void carryOutInCore(game::Form1& form, const Reply& reply) {
  switch (reply.command) {
    case Command::Cut:
      form.Form_MouseDown(game::kLeftButton, 0, reply.x, reply.y);
      break;
    case Command::CountRegions:
      form.Label2_Click();
      break;
    case Command::CloseTitle:
      form.Image2_Click();
      break;
    case Command::ShowTitle:
      form.z_about_Click();
      break;
    case Command::NewGame:
      form.z_start_Click();
      break;
    case Command::Quit:
      form.z_end_Click();
      break;
    case Command::ToggleFigures:
      form.z_numeric_Click();
      break;
    default:
      break;
  }
}

}  // namespace play
