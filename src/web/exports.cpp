// The calls the page's script makes into the game: the events it routes,
// and reads of the surface and the control models after each of them, as
// the desktop's surface view reads them.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "forms/colours.h"
#include "forms/random.h"
#include "forms/texts.h"
#include "game/cut_cursor.h"
#include "game/form1.h"
#include "play/par.h"
#include "web/web_host.h"

namespace {

using game::Form1;

struct Page {
  porteno::web::WebHost host;
  forms::ClockRandom random;
  std::unique_ptr<Form1> form;
  game::CutCursor cursor;
  // The surface as the canvas takes it, one RGBA pixel each, and the areas
  // written since the last read: left, top, width, height each.
  std::vector<std::uint8_t> rgba;
  std::vector<int> dirty;
  int parWords = 0;  // the size of the position last written for the par's worker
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

const forms::Shape* shape(int i) {
  Form1* f = form();
  if (!f || i < 0 || i > 5) return nullptr;
  return &f->Shape1[static_cast<std::size_t>(i)];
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
}

// The number of the layout in play, in two halves: a game dealt again from it is the same board.
EMSCRIPTEN_KEEPALIVE std::uint32_t porteno_layout_high() {
  return static_cast<std::uint32_t>(page().random.layoutNumber().value_or(0) >> 32);
}
EMSCRIPTEN_KEEPALIVE std::uint32_t porteno_layout_low() {
  return static_cast<std::uint32_t>(page().random.layoutNumber().value_or(0));
}

// The position in play for the par's worker, as play::encodePosition writes it;
// porteno_par_position_size() words, valid until the next call.
EMSCRIPTEN_KEEPALIVE const std::int32_t* porteno_par_position() {
  static std::vector<std::int32_t> words;
  words = form() ? play::encodePosition(play::positionOf(*form())) : std::vector<std::int32_t>{};
  page().parWords = static_cast<int>(words.size());
  return words.data();
}
EMSCRIPTEN_KEEPALIVE int porteno_par_position_size() { return page().parWords; }

// The next new game deals layout `high`:`low` (the same board again, the day's).
EMSCRIPTEN_KEEPALIVE void porteno_deal_next(std::uint32_t high, std::uint32_t low) {
  page().random.dealNext((static_cast<std::uint64_t>(high) << 32) | low);
}

EMSCRIPTEN_KEEPALIVE int porteno_width() { return form() ? form()->surface.width() : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_height() { return form() ? form()->surface.height() : 0; }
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
  page().cursor.hide();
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

// An arrow key: 0 left, 1 right, 2 up, 3 down. The cursor first shows at
// (startX, startY) when `hasStart`, where the pointer last was on the board.
EMSCRIPTEN_KEEPALIVE void porteno_arrow(int direction, int shift, int hasStart, int startX, int startY) {
  Form1* f = form();
  if (!f || direction < 0 || direction > 3) return;
  Page& p = page();
  p.cursor.setBounds(*f);
  using K = game::CutCursor::Key;
  constexpr K keys[] = {K::Left, K::Right, K::Up, K::Down};
  std::optional<std::pair<int, int>> start;
  if (hasStart) start = std::make_pair(startX, startY);
  p.cursor.arrow(keys[direction], shift != 0, start);
}

// Space or Enter: a cut at the cursor, or, while none shows, the cursor.
EMSCRIPTEN_KEEPALIVE void porteno_cut_key() {
  Form1* f = form();
  Page& p = page();
  if (!f || p.host.dialogShown()) return;
  if (!p.cursor.visible()) {
    porteno_arrow(0, 0, 0, 0, 0);
    return;
  }
  f->Form_MouseDown(game::kLeftButton, 0, p.cursor.x(), p.cursor.y());
}

EMSCRIPTEN_KEEPALIVE void porteno_cursor_hide() { page().cursor.hide(); }
EMSCRIPTEN_KEEPALIVE int porteno_cursor_visible() { return page().cursor.visible() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_cursor_x() { return page().cursor.x(); }
EMSCRIPTEN_KEEPALIVE int porteno_cursor_y() { return page().cursor.y(); }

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
EMSCRIPTEN_KEEPALIVE int porteno_figure_in_band(int i) {
  const forms::Label* l = label(i);
  return l && i < 6 && Form1::FigureInBand(*l) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int porteno_shape_left(int i) { return shape(i) ? shape(i)->left() : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_shape_width(int i) { return shape(i) ? shape(i)->width() : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_shape_visible(int i) { return shape(i) && shape(i)->visible() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int porteno_title_visible() { return form() && form()->Image2.visible() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_title_left() { return form() ? form()->Image2.left() : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_title_top() { return form() ? form()->Image2.top() : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_numeric_checked() { return form() && form()->z_numeric.checked() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_next_colour() { return form() ? form()->NextColourIndex() : 0; }
EMSCRIPTEN_KEEPALIVE int porteno_blocks() { return form() ? form()->BlocksInUse() : 0; }

// Field 0 left, 1 top, 2 right, 3 bottom, 4 colour index, 5 whether the next
// colour can still cut it; 0 for a slot not in use.
EMSCRIPTEN_KEEPALIVE int porteno_block(int slot, int field) {
  const game::Block* b = block(slot);
  if (!b) return 0;
  switch (field) {
    case 0:
      return static_cast<int>(b->left);
    case 1:
      return static_cast<int>(b->top);
    case 2:
      return static_cast<int>(b->right);
    case 3:
      return static_cast<int>(b->bottom);
    case 4:
      return static_cast<int>(b->colour);
    case 5:
      return game::mayBeCut(*form(), slot) ? 1 : 0;
    default:
      return 0;
  }
}

// The board: 0 left, 1 top, 2 right, 3 bottom.
EMSCRIPTEN_KEEPALIVE int porteno_board(int edge) {
  const Form1* f = form();
  if (!f) return 0;
  const float edges[] = {f->boardLeft, f->boardTop, f->boardRight, f->boardBottom};
  return edge >= 0 && edge < 4 ? static_cast<int>(edges[edge]) : 0;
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

}  // extern "C"
