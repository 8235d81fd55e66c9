// Prints what the native core draws for a seed and a list of events, for the
// browser tests to hold the page's canvas against: one line per state, the
// surface's display colour numbers as hex digits, row by row. The first line
// is the new game; then one line after each event read from stdin, "x y" for
// a left press on the client area or "count" for a click on the status label.
//   usage: surface_dump SEED < EVENTS
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "forms/null_host.h"
#include "forms/random.h"
#include "game/form1.h"

namespace {

void dump(const forms::Surface& surface) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string line;
  line.reserve(surface.pixels().size() + 1);
  for (std::uint8_t p : surface.pixels()) line += kHex[p & 15U];
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: surface_dump SEED < EVENTS\n", stderr);
    return 2;
  }
  char* end = nullptr;
  const unsigned long long seed = std::strtoull(argv[1], &end, 10);
  if (end == argv[1] || *end != '\0') {
    std::fputs("surface_dump: the seed must be a whole number\n", stderr);
    return 2;
  }
  forms::NullHost host;
  forms::ClockRandom random;
  random.fixSeed(seed);
  game::Form1 form(host, random);
  // The desktop's start-up: loaded, then the first resize lays the puzzle out.
  form.Form_Load();
  form.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
  dump(form.surface);
  std::string event;
  while (std::getline(std::cin, event)) {
    if (event.empty()) continue;
    if (event == "count") {
      form.Label2_Click();
    } else {
      std::istringstream in(event);
      int x = 0;
      int y = 0;
      if (!(in >> x >> y)) {
        std::fprintf(stderr, "surface_dump: not an event: %s\n", event.c_str());
        return 2;
      }
      form.Form_MouseDown(game::kLeftButton, 0, x, y);
    }
    dump(form.surface);
  }
  return 0;
}
