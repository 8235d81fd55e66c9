// The page's second module: the par's search alone, run in a Web Worker so
// the page never waits for it. The page hands over the position as
// play::encodePosition writes it and reads back the par and its clicks.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "play/par.h"

namespace {

// Room for a position of every block a game can hold.
constexpr std::size_t kInputWords = 11 + 5 * 256;

struct Worker {
  std::int32_t input[kInputWords] = {};
  play::ParResult result;
  std::vector<std::int32_t> clicks;  // x, y of each
};

Worker& worker() {
  static Worker w;
  return w;
}

}  // namespace

// Each narrower range, told to the worker's script while the search goes on.
// The body is JavaScript, which the C++ layout would break.
// clang-format off
EM_JS(void, porteno_par_progress, (int low, int high), {
  if (typeof self.portenoParProgress === "function") self.portenoParProgress(low, high);
});
// clang-format on

extern "C" {

EMSCRIPTEN_KEEPALIVE std::int32_t* porteno_par_input() { return worker().input; }
EMSCRIPTEN_KEEPALIVE int porteno_par_input_size() { return static_cast<int>(kInputWords); }

// Searches the position in the first `words` words of the input, as far as
// `nodes` positions (0: until proven); returns the state
// (play::ParResult::State), -1 for a position that does not read.
EMSCRIPTEN_KEEPALIVE int porteno_par_solve(int words, double nodes) {
  Worker& w = worker();
  w.clicks.clear();
  if (words < 0 || static_cast<std::size_t>(words) > kInputWords) return -1;
  const auto position = play::decodePosition(w.input, static_cast<std::size_t>(words));
  if (!position) return -1;
  if (!(nodes >= 0 && nodes < 1e15)) return -1;
  play::ParLimits limits;
  limits.nodes = static_cast<std::uint64_t>(nodes);
  limits.progress = [](const play::ParResult& r) { porteno_par_progress(r.low, r.high); };
  w.result = play::solvePar(*position, limits);
  for (const play::ParClick& c : w.result.clicks) {
    w.clicks.push_back(c.x);
    w.clicks.push_back(c.y);
  }
  return static_cast<int>(w.result.state);
}

EMSCRIPTEN_KEEPALIVE int porteno_par_low() { return worker().result.low; }
EMSCRIPTEN_KEEPALIVE int porteno_par_high() { return worker().result.high; }
EMSCRIPTEN_KEEPALIVE int porteno_par_click_count() { return static_cast<int>(worker().result.clicks.size()); }
EMSCRIPTEN_KEEPALIVE const std::int32_t* porteno_par_clicks() { return worker().clicks.data(); }

}  // extern "C"
