// Replays what `porteno --par` printed in the game core: the first line the
// par, then one press "X Y" per line. Exits 0 when there are as many presses as
// the par and the game is solved at the last and not before.
// usage: replay_clicks NUMBER < PAR-OUTPUT
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "fakes.h"
#include "forms/random.h"
#include "game/form1.h"
#include "play/layout_number.h"

int main(int argc, char* argv[]) {
  if (argc != 2 || !play::readLayoutNumber(argv[1]).value) {
    std::fputs("usage: replay_clicks NUMBER < PAR-OUTPUT\n", stderr);
    return 2;
  }
  testing_support::FakeHost host;
  forms::ClockRandom random;
  random.fixSeed(*play::readLayoutNumber(argv[1]).value);
  game::Form1 form(host, random);
  form.Form_Load();
  form.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);

  std::string line;
  int par = -1;
  if (!std::getline(std::cin, line) || !(std::istringstream(line) >> par)) {
    std::fputs("replay_clicks: no par on the first line\n", stderr);
    return 1;
  }
  int presses = 0;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    int x = 0;
    int y = 0;
    std::string rest;
    if (!(in >> x >> y) || (in >> rest)) {
      std::fprintf(stderr, "replay_clicks: not a click: '%s'\n", line.c_str());
      return 1;
    }
    if (host.dialogsShown > 0) {
      std::fprintf(stderr, "replay_clicks: solved at press %d of more\n", presses);
      return 1;
    }
    const int blocks = form.blockCount;
    form.Form_MouseDown(game::kLeftButton, 0, x, y);
    ++presses;
    if (form.blockCount != blocks + 1) {
      std::fprintf(stderr, "replay_clicks: press %d at %d %d cut nothing\n", presses, x, y);
      return 1;
    }
  }
  if (presses != par || host.dialogsShown != 1) {
    std::fprintf(stderr, "replay_clicks: par %d, %d presses, solved %s\n", par, presses,
                 host.dialogsShown == 1 ? "once" : "never");
    return 1;
  }
  std::printf("replay_clicks: solved at press %d of %d\n", presses, par);
  return 0;
}
