// The page's score: the same records, streak, results and share line the
// desktop keeps, over the page's game. The page stores the records' text in
// localStorage and hands it back at the start; for the script:
//
//   porteno_text_begin(), porteno_text_unit(u): a text handed in a UTF-16
//     code unit at a time (the records' text, the share line's address).
//   porteno_records_load() -> lines that could not be read, -1 when the
//     whole text is not the records'; the records start from what was read.
//   porteno_records_text() -> the records as the page stores them.
//   porteno_score_observe(today) -> after every event: bits 1 a layout was
//     dealt, 2 a cut, 4 the solve, 8 the records changed (store them).
//     `today` is the local date as YYYYMMDD.
//   porteno_score_par_known(): after each answer of the par's follower (the
//     main exports' porteno_par_*): the layout's par, or the cuts still
//     needed after the cut made last, as far as known.
//   porteno_score_laps() -> the cuts that put the finished game a whole lap
//     behind, in words; "" for none or a game not finished.
//   porteno_score_number_high(), _low(), porteno_score_is_day(): the layout
//     in play, for the address.
//   porteno_score_shown(field, today): of the game shown (the one just solved
//     while it is kept, else the one in play): 0 cuts, 1 attempts, 2 best,
//     3 streak, 4 solved, 5 and 6 its layout number's high and low halves.
//   porteno_score_name(), porteno_score_par_text(): its name and par.
//   porteno_score_share_line() -> the line to share, with the address handed
//     in before as its link; "" until a game is solved.
//   porteno_score_spoken(today) -> what P says.
//   porteno_score_deal_next(high, low): the next layout dealt is this one.
//   porteno_score_again(): R, the layout in play dealt again and counted.
//   The par replay, a second game core of its own: porteno_replay_start(high,
//     low) deals that layout; porteno_replay_click(x, y) presses on it;
//     porteno_replay_rgba() its surface, 451 × 353 RGBA pixels;
//     porteno_replay_solved() 1 once solved.
// Every returned text is UTF-8 and stays valid until the next call that returns one.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/colours.h"
#include "forms/null_host.h"

#include "play/par.h"
#include "play/play.h"
#include "play/records.h"
#include "play/records_tracker.h"
#include "play/share_line.h"
#include "web/page_game.h"

namespace {

struct Score {
  play::Records records;
  play::GameTracker tracker;
  bool startKept = false;
  std::u16string in;
  std::string text;
};

Score& score() {
  static Score s;
  return s;
}

const char* kept(std::string text) {
  score().text = std::move(text);
  return score().text.c_str();
}

// The handed-in text as UTF-8; what is not a character is dropped.
std::string utf8(const std::u16string& in) {
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    std::uint32_t c = in[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (in[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The par replay: a game core with a window system that shows nothing, dealt the layout shown.
struct Replay {
  forms::NullHost host;
  forms::ClockRandom random;
  std::unique_ptr<game::Form1> form;
  std::vector<std::uint8_t> rgba;
};

Replay& replay() {
  static Replay r;
  return r;
}

const play::GameRecord& shown() {
  const play::GameTracker& t = score().tracker;
  return t.finished() ? *t.finished() : t.current();
}

std::uint64_t inPlay() { return porteno::web::pageRandom().layoutNumber().value_or(0); }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void porteno_text_begin() { score().in.clear(); }

// A text longer than the records can be is cut off, and then reads as garbled.
EMSCRIPTEN_KEEPALIVE void porteno_text_unit(int unit) {
  if (score().in.size() < 1 << 16) score().in.push_back(static_cast<char16_t>(unit & 0xFFFF));
}

EMSCRIPTEN_KEEPALIVE int porteno_records_load() {
  const play::Records::Reading reading = play::Records::parse(utf8(score().in));
  score().records = reading.records;
  return reading.garbled ? -1 : reading.badLines;
}

EMSCRIPTEN_KEEPALIVE const char* porteno_records_text() { return kept(score().records.serialise()); }

EMSCRIPTEN_KEEPALIVE int porteno_score_observe(int today) {
  const game::Form1* form = porteno::web::pageForm();
  const auto number = porteno::web::pageRandom().layoutNumber();
  if (!form || !number) return 0;
  Score& s = score();
  const play::GameTracker::Change change = s.tracker.observe(*form, play::layoutNamed(*number));
  int bits = 0;
  if (change.started) {
    bits |= 1;
    s.startKept = false;
  }
  // A layout dealt and left uncut is no attempt.
  if (change.cut) {
    bits |= 2;
    if (!s.startKept) {
      s.startKept = true;
      s.records.started(*number);
      bits |= 8;
    }
  }
  if (change.solved) {
    bits |= 4 | 8;
    s.records.solved(*number, s.tracker.current().cuts(), static_cast<std::uint64_t>(today));
  }
  return bits;
}

EMSCRIPTEN_KEEPALIVE void porteno_score_par_known() {
  const play::ParFollow& par = porteno::web::pagePar();
  play::GameTracker& t = score().tracker;
  t.parFound(par.cuts(), par.current());
  if (play::Play* layer = porteno::web::pagePlay()) layer->setPar(t.current().par);
}

EMSCRIPTEN_KEEPALIVE const char* porteno_score_laps() {
  if (!shown().solved) return kept({});
  return kept(play::lapsText(shown(), forms::TextTable::builtIn()));
}

EMSCRIPTEN_KEEPALIVE std::uint32_t porteno_score_number_high() {
  return static_cast<std::uint32_t>(inPlay() >> 32);
}
EMSCRIPTEN_KEEPALIVE std::uint32_t porteno_score_number_low() { return static_cast<std::uint32_t>(inPlay()); }
EMSCRIPTEN_KEEPALIVE int porteno_score_is_day() { return play::layoutNamed(inPlay()).day ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int porteno_score_shown(int field, int today) {
  const play::GameRecord& game = shown();
  const play::LayoutRecord* record = score().records.find(game.layout.number);
  switch (field) {
    case 0:
      return game.cuts();
    case 1:
      return record ? record->attempts : 0;
    case 2:
      return record ? record->best : 0;
    case 3:
      return score().records.streak(static_cast<std::uint64_t>(today));
    case 4:
      return game.solved ? 1 : 0;
    case 5:
      return static_cast<int>(game.layout.number >> 32);
    case 6:
      return static_cast<int>(game.layout.number & 0xFFFFFFFFU);
    default:
      return 0;
  }
}

EMSCRIPTEN_KEEPALIVE const char* porteno_score_name() {
  return kept(play::layoutNameText(shown().layout, forms::TextTable::builtIn()));
}

EMSCRIPTEN_KEEPALIVE const char* porteno_score_par_text() {
  return kept(play::parText(shown().par, forms::TextTable::builtIn()));
}

EMSCRIPTEN_KEEPALIVE const char* porteno_score_share_line() {
  if (!shown().solved) return kept({});
  return kept(play::shareLine(shown(), utf8(score().in), forms::TextTable::builtIn()));
}

EMSCRIPTEN_KEEPALIVE const char* porteno_score_spoken(int today) {
  play::Standing standing;
  standing.game = shown();
  if (const play::LayoutRecord* record = score().records.find(standing.game.layout.number)) {
    standing.attempts = record->attempts;
    standing.best = record->best;
  }
  standing.streak = score().records.streak(static_cast<std::uint64_t>(today));
  return kept(play::spokenStanding(standing, forms::TextTable::builtIn()));
}

EMSCRIPTEN_KEEPALIVE void porteno_score_deal_next(std::uint32_t high, std::uint32_t low) {
  porteno::web::pageRandom().dealNext((static_cast<std::uint64_t>(high) << 32) | low);
}

EMSCRIPTEN_KEEPALIVE void porteno_score_again() {
  game::Form1* form = porteno::web::pageForm();
  const auto number = porteno::web::pageRandom().layoutNumber();
  if (!form || !number) return;
  porteno::web::pageRandom().dealNext(*number);
  form->z_start_Click();
  Score& s = score();
  const play::ParRange par = s.tracker.current().par;
  // Nothing on the board need show a restart before the first cut: the tracker is told.
  s.tracker.restarted(*form, play::layoutNamed(*number));
  s.tracker.setPar(play::layoutNamed(*number), par);
  s.records.started(*number);
  s.startKept = true;
}

EMSCRIPTEN_KEEPALIVE void porteno_replay_start(std::uint32_t high, std::uint32_t low) {
  Replay& r = replay();
  r.form.reset();
  r.host.solves = 0;
  r.form = std::make_unique<game::Form1>(r.host, r.random);
  r.form->Form_Load();
  r.random.dealNext((static_cast<std::uint64_t>(high) << 32) | low);
  r.form->Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
}

EMSCRIPTEN_KEEPALIVE void porteno_replay_click(int x, int y) {
  if (replay().form) replay().form->Form_MouseDown(game::kLeftButton, 0, x, y);
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* porteno_replay_rgba() {
  Replay& r = replay();
  r.rgba.assign(static_cast<std::size_t>(game::Form1::kClientWidth) * game::Form1::kClientHeight * 4, 0);
  if (!r.form) return r.rgba.data();
  const forms::Surface& surface = r.form->surface;
  const int width = std::min(surface.width(), game::Form1::kClientWidth);
  const int height = std::min(surface.height(), game::Form1::kClientHeight);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = forms::kDisplayColours[surface.pixel(x, y) & 15U];
      std::uint8_t* p = &r.rgba[(static_cast<std::size_t>(y) * game::Form1::kClientWidth + x) * 4];
      p[0] = static_cast<std::uint8_t>(rgb >> 16);
      p[1] = static_cast<std::uint8_t>(rgb >> 8);
      p[2] = static_cast<std::uint8_t>(rgb);
      p[3] = 255;
    }
  }
  return r.rgba.data();
}

EMSCRIPTEN_KEEPALIVE int porteno_replay_solved() { return replay().host.solves > 0 ? 1 : 0; }

}  // extern "C"
