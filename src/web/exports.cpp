// The calls the page's script makes into the game: the events it routes,
// and reads of the surface and the control models after each of them, as
// the desktop's surface view reads them.
//
// The play aids (keys, cut cursor, guide, marks, spoken texts) are the play
// layer's, the same the desktop runs on. For the script:
//
//   porteno_key(key, flags, typed, menuOpen) -> reply bits
//     One call per keydown. `key` is a play key (KEY_* below), `flags` the
//     bits 1 Shift, 2 Ctrl, 4 Alt or Meta, 8 auto-repeat; `typed` the code
//     point the key types (for the menus' access keys), 0 for none;
//     `menuOpen` 1 while a menu of the bar is open. The game's own part of
//     the reply is already carried out (the cut, the region count, the
//     title, the dialog, a menu command). The reply: bits 0-7 the command
//     (COMMAND_* below), then 0x100 the key is the game's (preventDefault),
//     0x200 beep, 0x400 the cursor moved (say porteno_cursor_text() once
//     it rests), 0x800 the overlay changed (redraw it), 0x1000 the marks'
//     choice changed (store porteno_marks_on()), 0x2000 words to say now
//     (porteno_reply_words()). For OpenMenu and MoveInMenu,
//     porteno_reply_menu() and porteno_reply_item() name the menu (0 ゲーム,
//     1 オプション) and its active item.
//       KEY_: 0 other, 1 left, 2 right, 3 up, 4 down, 5 space, 6 enter,
//             7 escape, 8 home, 9 F1, 10 C, 11 F, 12 G, 13 H, 14 M, 15 N,
//             16 Q, 17 P, 18 R, 19 D.
//       COMMAND_: 0 none, 1 cut, 2 count regions, 3 close title, 4 close
//             dialog, 5 show title, 6 new game, 7 quit, 8 figures on/off,
//             9 open menu, 10 move in menu, 11 close menu, 12 the results
//             (P), 13 the same layout again (R), 14 today's layout (D), 15 the
//             par replay (Shift+P); the score's exports carry these out.
//   porteno_pointer_move(x, y, real) -> 1 when the overlay changed
//     The pointer over the client area; `real` 0 for a move the page made up
//     (a window appearing under a still pointer), which keeps the cursor.
//   porteno_pointer_leave() -> 1 when the overlay changed
//   porteno_menu_opened(menu) tells the layer of a menu opened (0, 1) or
//     closed (-1) by the pointer.
//   porteno_overlay() -> the number of fills; porteno_overlay_fills() then
//     holds five ints each: x, y, width, height, 0xRRGGBB, in painting
//     order (cues and marks, the cut guide, the crosshair). The page fills
//     exactly these rectangles, over the board and the controls, under the
//     title picture.
//   porteno_news() -> what the last event changed, in words, or "". Call it
//     after every event routed into the game (keys, presses, clicks, menu
//     commands), so that the next one is told against this one.
//     While porteno_news_held() is 1 a cut's news waits for the par of the
//     position it left: porteno_news_release() gives it with the cuts still
//     needed, once porteno_par_settled() is 1 or porteno_par_news_wait()
//     milliseconds after the news at the latest, and before any other news.
//   porteno_par_follow() -> after every event: 0 the position in play is the
//     one followed, 1 a new one, known at once, 2 a new one for the par's
//     worker: porteno_par_job() holds porteno_par_job_size() words, the
//     position as play::encodePosition writes it, to search as far as
//     porteno_par_job_nodes() (0: until proven) under porteno_par_ticket().
//   porteno_par_found(ticket, state, low, high, final) -> 1 when taken: what
//     the worker found (state as play::ParResult::State, -1 a position it
//     refused, which keeps what is known), each narrower range, then final.
//   porteno_par_state(), porteno_par_low(), porteno_par_high(),
//     porteno_par_settled(), porteno_par_cuts(): what is known of the
//     position in play, and the cuts made at it.
//   porteno_cursor_text() -> the block under the cursor, "" while hidden.
//   porteno_marks(on), porteno_cues(on): the marks' stored choice, ?marks;
//   porteno_marks_on(), porteno_cues_on(), porteno_guide_on().
//   Names: porteno_figure_name(k), porteno_swatch_name(k),
//     porteno_status_name(), porteno_block_name(slot),
//     porteno_block_description(slot), porteno_board_state(),
//     porteno_title_text(), porteno_rules_text(), porteno_dialog_text(),
//     porteno_keys_text(), porteno_figures_text() (the F key's words),
//     porteno_solved_text(cuts).
//   porteno_control(which, field): the controls' rectangles (see below).
//   porteno_menu_key(menu, item), porteno_menu_name(menu, item): the text
//     key of the bar's entry `menu` (item -1; menu 2 is ポルテノについて) or
//     of one of its items, and the name a reader says for it.
// Every returned text is UTF-8 and stays valid until the next call that
// returns one.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/colours.h"
#include "forms/random.h"
#include "forms/texts.h"
#include "game/form1.h"
#include "game/form2.h"
#include "play/par.h"
#include "play/par_follow.h"
#include "play/play.h"
#include "web/page_game.h"
#include "web/web_host.h"

namespace {

using game::Form1;

struct Page {
  porteno::web::WebHost host;
  forms::ClockRandom random;
  std::unique_ptr<Form1> form;
  std::unique_ptr<play::Play> play;
  play::Reply reply;
  std::string text;
  std::vector<int> fills;
  // The surface as the canvas takes it, one RGBA pixel each, and the areas
  // written since the last read: left, top, width, height each.
  std::vector<std::uint8_t> rgba;
  std::vector<int> dirty;
  play::ParFollow par;
  std::vector<std::int32_t> job;  // the position for the par's worker
  std::uint64_t jobNodes = 0;
};

Page& page() {
  static Page p;
  return p;
}

// RGBA bytes in memory order, for each display colour.
constexpr std::array<std::uint32_t, 16> kRgbaWords = [] {
  std::array<std::uint32_t, 16> words{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::uint32_t rgb = forms::kDisplayColours[i];
    words[i] = 0xFF000000U | ((rgb & 0xFFU) << 16) | (rgb & 0xFF00U) | ((rgb >> 16) & 0xFFU);
  }
  return words;
}();

// Before the page started the game there is nothing to read; every call
// answers as for an empty window rather than touch a game that is not there.
Form1* form() { return page().form.get(); }

const forms::Label* label(int i) {
  Form1* f = form();
  if (!f || i < 0 || i > 6) return nullptr;
  return i == 6 ? &f->Label2 : &f->Label1[static_cast<std::size_t>(i)];
}

const game::Block* block(int slot) {
  Form1* f = form();
  if (!f || slot < 1 || slot > f->BlocksInUse()) return nullptr;
  return &f->BlockTable(slot);
}

std::vector<std::pair<const std::string*, const std::string*>>& textEntries() {
  static std::vector<std::pair<const std::string*, const std::string*>> entries = [] {
    std::vector<std::pair<const std::string*, const std::string*>> all;
    for (const auto& [key, value] : forms::TextTable::builtIn().entries()) all.emplace_back(&key, &value);
    return all;
  }();
  return entries;
}

}  // namespace

namespace {

std::string utf8Of(std::uint32_t cp) {
  std::string out;
  if (cp == 0 || cp > 0x10FFFF) return out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// The game's part of a reply, as the desktop carries it out.
void carryOut(const play::Reply& r) {
  Page& p = page();
  if (r.command != play::Command::CloseDialog) {
    play::carryOutInCore(*p.form, r);
  } else if (p.host.dialogClosed()) {
    p.form->Form_Activate();
  }
}

const char* kept(std::string text) {
  page().text = std::move(text);
  return page().text.c_str();
}

const play::Speech& speech() {
  static const play::Speech s;
  return s;
}
}  // namespace

// For the page's other exports (the score): the game once started, its generator, its par.
namespace porteno::web {
game::Form1* pageForm() { return form(); }
forms::ClockRandom& pageRandom() { return page().random; }
const play::ParFollow& pagePar() { return page().par; }
play::Play* pagePlay() { return page().play.get(); }
}  // namespace porteno::web

extern "C" {

// Starts the window: loaded, then shown at the reference size. `fixed`
// lays the puzzles out from the seed `high`:`low` instead of the clock;
// 2 deals only the first layout from it (the day's) and the rest from the clock.
EMSCRIPTEN_KEEPALIVE void porteno_start(int fixed, std::uint32_t high, std::uint32_t low) {
  Page& p = page();
  if (p.form) return;
  const std::uint64_t number = (static_cast<std::uint64_t>(high) << 32) | low;
  if (fixed == 1) p.random.fixSeed(number);
  if (fixed == 2) p.random.dealNext(number);
  p.form = std::make_unique<Form1>(p.host, p.random);
  p.form->Form_Load();
  p.form->Form_Resize(Form1::kClientWidth, Form1::kClientHeight);
  p.play = std::make_unique<play::Play>(*p.form);
  p.play->tellCutsLeft(true);
  // The game as the page first shows it, against which the first event is told.
  (void)p.play->news(false);
}

// The number of the layout in play, in two halves: a game dealt again from it is the same board.
EMSCRIPTEN_KEEPALIVE std::uint32_t porteno_layout_high() {
  return static_cast<std::uint32_t>(page().random.layoutNumber().value_or(0) >> 32);
}
EMSCRIPTEN_KEEPALIVE std::uint32_t porteno_layout_low() {
  return static_cast<std::uint32_t>(page().random.layoutNumber().value_or(0));
}

EMSCRIPTEN_KEEPALIVE int porteno_par_follow() {
  Page& p = page();
  if (!p.form) return 0;
  const std::uint64_t before = p.par.ticket();
  const std::optional<play::ParFollow::Job> job = p.par.look(*p.form);
  if (p.par.ticket() == before) return 0;
  if (!job) return 1;
  p.job = play::encodePosition(job->position);
  p.jobNodes = job->nodes;
  return 2;
}
EMSCRIPTEN_KEEPALIVE const std::int32_t* porteno_par_job() { return page().job.data(); }
EMSCRIPTEN_KEEPALIVE int porteno_par_job_size() { return static_cast<int>(page().job.size()); }
EMSCRIPTEN_KEEPALIVE double porteno_par_job_nodes() { return static_cast<double>(page().jobNodes); }
EMSCRIPTEN_KEEPALIVE std::uint32_t porteno_par_ticket() {
  return static_cast<std::uint32_t>(page().par.ticket());
}

EMSCRIPTEN_KEEPALIVE int porteno_par_found(std::uint32_t ticket, int state, int low, int high, int final) {
  Page& p = page();
  if (ticket != static_cast<std::uint32_t>(p.par.ticket())) return 0;
  play::ParResult result = p.par.current();
  if (state >= 0) {
    if (state > static_cast<int>(play::ParResult::State::Unsolvable) || low < 0 || high < 0) return 0;
    result.state = static_cast<play::ParResult::State>(state);
    result.low = low;
    result.high = high;
  }
  return p.par.found(p.par.ticket(), result, final != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int porteno_par_state() { return static_cast<int>(page().par.current().state); }
EMSCRIPTEN_KEEPALIVE int porteno_par_low() { return page().par.current().low; }
EMSCRIPTEN_KEEPALIVE int porteno_par_high() { return page().par.current().high; }
EMSCRIPTEN_KEEPALIVE int porteno_par_settled() { return page().par.settled() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_par_cuts() { return page().par.cuts(); }

// The next new game deals layout `high`:`low` (the same board again, the day's).
EMSCRIPTEN_KEEPALIVE void porteno_deal_next(std::uint32_t high, std::uint32_t low) {
  page().random.dealNext((static_cast<std::uint64_t>(high) << 32) | low);
}

// The client area the core draws, and the dialog's outer width beside it.
EMSCRIPTEN_KEEPALIVE int porteno_client_width() { return Form1::kClientWidth; }
EMSCRIPTEN_KEEPALIVE int porteno_client_height() { return Form1::kClientHeight; }
EMSCRIPTEN_KEEPALIVE int porteno_dialog_width() {
  return game::Form2::kClientWidth + 2 * porteno::web::kDialogFrame;
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* porteno_rgba() { return page().rgba.data(); }
EMSCRIPTEN_KEEPALIVE const int* porteno_dirty_rects() { return page().dirty.data(); }

// Brings the RGBA copy up to date where the game drew, and returns how many
// rectangles porteno_dirty_rects() now holds.
EMSCRIPTEN_KEEPALIVE int porteno_sync() {
  Page& p = page();
  p.dirty.clear();
  if (!p.form) return 0;
  forms::Surface& s = p.form->surface;
  const int w = s.width();
  const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(s.height()) * 4;
  if (p.rgba.size() != size) p.rgba.assign(size, 0);
  const std::vector<std::uint8_t>& from = s.pixels();
  for (const forms::PixelRect& r : s.takeDirtyRects()) {
    if (r.empty()) continue;
    for (int y = r.top; y <= r.bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
      for (int x = r.left; x <= r.right; ++x) {
        const std::uint32_t word = kRgbaWords[from[row + static_cast<std::size_t>(x)] & 15U];
        std::uint8_t* to = &p.rgba[(row + static_cast<std::size_t>(x)) * 4];
        to[0] = static_cast<std::uint8_t>(word);
        to[1] = static_cast<std::uint8_t>(word >> 8);
        to[2] = static_cast<std::uint8_t>(word >> 16);
        to[3] = static_cast<std::uint8_t>(word >> 24);
      }
    }
    p.dirty.insert(p.dirty.end(), {r.left, r.top, r.width(), r.height()});
  }
  return static_cast<int>(p.dirty.size() / 4);
}

// --- Events ---------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE void porteno_press(int button, int shift, double x, double y) {
  if (!form() || page().host.dialogShown()) return;
  page().play->buttonPressed();
  form()->Form_MouseDown(button, shift, x, y);
}

EMSCRIPTEN_KEEPALIVE void porteno_status_click() {
  if (form() && !page().host.dialogShown()) form()->Label2_Click();
}

EMSCRIPTEN_KEEPALIVE void porteno_title_click() {
  if (form() && !page().host.dialogShown()) form()->Image2_Click();
}

// The menu commands: 0 始めから, 1 ゲーム終了, 2 数値表示, 3 ポルテノについて.
EMSCRIPTEN_KEEPALIVE void porteno_command(int command) {
  Form1* f = form();
  if (!f || page().host.dialogShown()) return;
  switch (command) {
    case 0:
      f->z_start_Click();
      break;
    case 1:
      f->z_end_Click();
      break;
    case 2:
      f->z_numeric_Click();
      break;
    case 3:
      f->z_about_Click();
      break;
    default:
      break;
  }
}

// A click on the dialog closes it; the main window is active again.
EMSCRIPTEN_KEEPALIVE void porteno_dialog_click() {
  Form1* f = form();
  if (f && page().host.dialogClosed()) f->Form_Activate();
}

EMSCRIPTEN_KEEPALIVE int porteno_dialog_shown() { return page().host.dialogShown() ? 1 : 0; }

// --- Keys and the pointer ---------------------------------------------------

EMSCRIPTEN_KEEPALIVE int porteno_key(int key, int flags, std::uint32_t typed, int menuOpen) {
  Page& p = page();
  if (!p.form) return 0;
  play::KeyPress press;
  press.key =
      key >= 0 && key <= static_cast<int>(play::Key::D) ? static_cast<play::Key>(key) : play::Key::Other;
  press.shift = (flags & 1) != 0;
  press.ctrl = (flags & 2) != 0;
  press.alt = (flags & 4) != 0;
  press.autoRepeat = (flags & 8) != 0;
  press.text = utf8Of(typed);
  if (press.text.empty() && press.key >= play::Key::C && press.key <= play::Key::D) {
    // The letter keys type their own letter when the page is not told what.
    constexpr char letters[] = "cfghmnqprd";
    press.text = std::string(1, letters[static_cast<int>(press.key) - static_cast<int>(play::Key::C)]);
  }
  const play::Situation situation = p.host.dialogShown()       ? play::Situation::Dialog
                                    : menuOpen                 ? play::Situation::Menu
                                    : p.form->Image2.visible() ? play::Situation::Title
                                                               : play::Situation::Board;
  if (situation != play::Situation::Menu) p.play->setOpenMenu(-1);
  p.reply = p.play->key(press, situation);
  carryOut(p.reply);
  const play::Reply& r = p.reply;
  return static_cast<int>(r.command) | (r.taken ? 0x100 : 0) | (r.beep ? 0x200 : 0) |
         (r.cursorMoved ? 0x400 : 0) | (r.overlayChanged ? 0x800 : 0) | (r.marksChanged ? 0x1000 : 0) |
         (r.words.empty() ? 0 : 0x2000);
}

EMSCRIPTEN_KEEPALIVE const char* porteno_reply_words() { return page().reply.words.c_str(); }
EMSCRIPTEN_KEEPALIVE int porteno_reply_menu() { return page().reply.menu; }
EMSCRIPTEN_KEEPALIVE int porteno_reply_item() { return page().reply.item; }

EMSCRIPTEN_KEEPALIVE void porteno_menu_opened(int menu) {
  if (page().play) page().play->setOpenMenu(menu, 0);
}

EMSCRIPTEN_KEEPALIVE int porteno_pointer_move(int x, int y, int real) {
  Page& p = page();
  if (!p.form || p.host.dialogShown()) return 0;
  return p.play->pointerMoved(x, y, real != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int porteno_pointer_leave() { return page().play && page().play->pointerLeft() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void porteno_cursor_hide() {
  if (page().play) page().play->buttonPressed();
}
EMSCRIPTEN_KEEPALIVE int porteno_cursor_visible() {
  return page().play && page().play->cursor().visible() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int porteno_cursor_x() { return page().play ? page().play->cursor().x() : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_cursor_y() { return page().play ? page().play->cursor().y() : 0; }

// --- The overlay and the words ------------------------------------------------

EMSCRIPTEN_KEEPALIVE int porteno_overlay() {
  Page& p = page();
  p.fills.clear();
  if (!p.play) return 0;
  for (const play::Fill& f : p.play->overlay())
    p.fills.insert(p.fills.end(),
                   {f.x, f.y, f.width, f.height, static_cast<int>(forms::displayRgb(f.colour))});
  return static_cast<int>(p.fills.size() / 5);
}
EMSCRIPTEN_KEEPALIVE const int* porteno_overlay_fills() { return page().fills.data(); }

EMSCRIPTEN_KEEPALIVE void porteno_marks(int on) {
  if (page().play) page().play->setMarks(on != 0);
}
EMSCRIPTEN_KEEPALIVE void porteno_cues(int on) {
  if (page().play) page().play->setCues(on != 0);
}
EMSCRIPTEN_KEEPALIVE int porteno_marks_on() { return page().play && page().play->marksOn() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_cues_on() { return page().play && page().play->cuesOn() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_guide_on() { return page().play && page().play->guideOn() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE const char* porteno_news() {
  Page& p = page();
  if (!p.play) return "";
  return kept(p.play->news(p.host.dialogExists()));
}
EMSCRIPTEN_KEEPALIVE int porteno_news_held() { return page().play && page().play->newsHeld() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* porteno_news_release() {
  Page& p = page();
  return p.play ? kept(p.play->parSettled(p.par.current())) : "";
}
EMSCRIPTEN_KEEPALIVE int porteno_par_news_wait() { return play::kParNewsWaitMs; }
EMSCRIPTEN_KEEPALIVE const char* porteno_cursor_text() {
  return page().play ? kept(page().play->cursorText()) : "";
}

EMSCRIPTEN_KEEPALIVE const char* porteno_figure_name(int k) {
  return form() && k >= 0 && k < 6 ? kept(speech().figureName(*form(), k)) : "";
}
EMSCRIPTEN_KEEPALIVE const char* porteno_swatch_name(int k) {
  return form() && k >= 0 && k < 6 ? kept(speech().swatchName(*form(), k)) : "";
}
EMSCRIPTEN_KEEPALIVE const char* porteno_status_name() {
  return form() ? kept(speech().statusName(*form())) : "";
}
EMSCRIPTEN_KEEPALIVE const char* porteno_block_name(int slot) {
  return block(slot) ? kept(speech().blockName(*form(), slot)) : "";
}
EMSCRIPTEN_KEEPALIVE const char* porteno_block_description(int slot) {
  return block(slot) ? kept(speech().blockDescription(*form(), slot)) : "";
}
EMSCRIPTEN_KEEPALIVE const char* porteno_board_state() {
  return form() ? kept(speech().boardState(*form())) : "";
}
EMSCRIPTEN_KEEPALIVE const char* porteno_title_text() { return kept(speech().titleShown()); }
EMSCRIPTEN_KEEPALIVE const char* porteno_rules_text() { return kept(speech().rules()); }
EMSCRIPTEN_KEEPALIVE const char* porteno_dialog_text() {
  return form() ? kept(speech().dialogWords(*form())) : "";
}
EMSCRIPTEN_KEEPALIVE const char* porteno_keys_text() { return kept(speech().keys()); }
EMSCRIPTEN_KEEPALIVE const char* porteno_figures_text() {
  return form() ? kept(speech().figures(*form())) : "";
}
EMSCRIPTEN_KEEPALIVE const char* porteno_solved_text(int cuts) { return kept(speech().solved(cuts)); }

// --- Models ---------------------------------------------------------------

// Labels 0 to 5 are the figures, 6 the status label.
EMSCRIPTEN_KEEPALIVE const char* porteno_caption(int i) {
  const forms::Label* l = label(i);
  return l ? l->caption().c_str() : "";
}
EMSCRIPTEN_KEEPALIVE int porteno_text_colour(int i) {
  const forms::Label* l = label(i);
  return l ? static_cast<int>(forms::displayRgb(l->textColour())) : 0;
}

EMSCRIPTEN_KEEPALIVE int porteno_title_visible() { return form() && form()->Image2.visible() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_numeric_checked() { return form() && form()->z_numeric.checked() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_next_colour() { return form() ? form()->NextColourIndex() : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_blocks() { return form() ? form()->BlocksInUse() : 0; }

// The controls' rectangles, as the game lays them out, for the page's boxes:
// 0-5 the figures, 6 the status box, 7-12 the swatches, 13 Under, 14 Over,
// 15 the title picture; field 0 left, 1 top, 2 width, 3 height, 4 visible,
// 5 the face as 0xRRGGBB (a label's background, a swatch's fill; 0 for a picture).
EMSCRIPTEN_KEEPALIVE int porteno_control(int which, int field) {
  const Form1* f = form();
  if (!f || field < 0 || field > 5) return 0;
  const auto fields = [field](const auto& c, bool visible, std::uint32_t face = 0) {
    const int values[] = {c.left(), c.top(), c.width(), c.height(), visible ? 1 : 0, static_cast<int>(face)};
    return values[field];
  };
  if (which >= 0 && which < 6) {
    const forms::Label& figure = f->Label1[static_cast<std::size_t>(which)];
    return fields(figure, true, figure.backgroundRgb());
  }
  if (which == 6) return fields(f->Label2, true, f->Label2.backgroundRgb());
  if (which >= 7 && which < 13) {
    const forms::Shape& swatch = f->Shape1[static_cast<std::size_t>(which - 7)];
    return fields(swatch, swatch.visible(), forms::displayRgb(swatch.fillColour()));
  }
  if (which == 13 || which == 14) {
    const forms::ImageBox& mark = f->Image1[static_cast<std::size_t>(which - 13)];
    return fields(mark, mark.visible());
  }
  if (which == 15) return fields(f->Image2, f->Image2.visible());
  return 0;
}

// The text table, entry by entry.
EMSCRIPTEN_KEEPALIVE int porteno_text_count() { return static_cast<int>(textEntries().size()); }
EMSCRIPTEN_KEEPALIVE const char* porteno_text_key(int i) {
  if (i < 0 || i >= porteno_text_count()) return "";
  return textEntries()[static_cast<std::size_t>(i)].first->c_str();
}
EMSCRIPTEN_KEEPALIVE const char* porteno_text_value(int i) {
  if (i < 0 || i >= porteno_text_count()) return "";
  return textEntries()[static_cast<std::size_t>(i)].second->c_str();
}

// --- The page's menu bar ---------------------------------------------------

// The text key of the menu bar's entry `menu` (item -1) or of one of its
// items; "" past the last. The bar's entry after the menus is a command.
EMSCRIPTEN_KEEPALIVE const char* porteno_menu_key(int menu, int item) {
  if (item < 0) return menu >= 0 && menu <= play::kMenus ? play::menuTextKey(menu) : "";
  return play::itemTextKey(menu, item);
}

// What a reader says of that entry or item: its caption without the access keys.
EMSCRIPTEN_KEEPALIVE const char* porteno_menu_name(int menu, int item) {
  return kept(play::withoutAccessKeys(forms::TextTable::builtIn().get(porteno_menu_key(menu, item))));
}

}  // extern "C"
