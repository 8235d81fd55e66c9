// The page reads its address's layout number and date by the desktop's rule:
// it hands the text over a code unit at a time, so a text of any length is
// judged whole without being held.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "play/layout_number.h"
#include "play/par_text.h"

namespace {

struct Reading {
  play::NumberReader number;
  std::string date;  // a date is ten characters; one more is enough to refuse a longer text
  std::uint64_t value = 0;
};

Reading& reading() {
  static Reading r;
  return r;
}

constexpr std::size_t kDateKept = 11;

int faultCode(play::ReadFault fault) { return static_cast<int>(fault); }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void porteno_read_begin() { reading() = Reading{}; }

// A UTF-16 code unit of the text; anything outside ASCII is no digit.
EMSCRIPTEN_KEEPALIVE void porteno_read_unit(int unit) {
  Reading& r = reading();
  const char c = unit >= 0 && unit < 0x80 ? static_cast<char>(unit) : '\x7f';
  r.number.add(c);
  if (r.date.size() < kDateKept) r.date.push_back(c);
}

// 0 when the text is a layout number, else why not (play::ReadFault).
EMSCRIPTEN_KEEPALIVE int porteno_read_number() {
  Reading& r = reading();
  const play::NumberReading n = r.number.result();
  r.value = n.value.value_or(0);
  return faultCode(n.fault);
}

// 0 when the text is a date YYYY-MM-DD, whose day's layout number is then read.
EMSCRIPTEN_KEEPALIVE int porteno_read_date() {
  Reading& r = reading();
  const play::DateReading d = play::readDate(r.date);
  r.value = d.value ? play::dayNumber(*d.value) : 0;
  return faultCode(d.fault);
}

// The number last read, in two halves.
EMSCRIPTEN_KEEPALIVE std::uint32_t porteno_read_high() {
  return static_cast<std::uint32_t>(reading().value >> 32);
}
EMSCRIPTEN_KEEPALIVE std::uint32_t porteno_read_low() { return static_cast<std::uint32_t>(reading().value); }

// The par in words, as the desktop says it, for what the worker found:
// `state` as play::ParResult::State numbers it.
EMSCRIPTEN_KEEPALIVE const char* porteno_par_text(int state, int low, int high) {
  static std::string text;
  play::ParResult r;
  r.state =
      state >= 0 && state <= 3 ? static_cast<play::ParResult::State>(state) : play::ParResult::State::Open;
  r.low = low;
  r.high = high;
  text = play::parText(r);
  return text.c_str();
}

}  // extern "C"
