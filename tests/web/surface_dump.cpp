// Prints what the native core draws for a seed and a list of events, for the
// browser tests to hold the page against.
//
//   usage: surface_dump SEED < EVENTS
// One line per state, the surface's display colour numbers as hex digits,
// row by row. The first line is the new game; then one line after each event
// read from stdin, "x y" for a left press on the client area or "count" for a
// click on the status label.
//
//   usage: surface_dump --play SEED < STEPS
// The game driven through the play layer as a front end drives it, by the
// steps of the play scenarios (key, click, move, leave, status, numeric, solve; see
// tests/scenarios). For the new game and after each step three lines:
//   step <the step; a solve as the moves and keys it made, each "solve: " first>
//   said <beeps>\t<the reply's words and the news>\t<the cursor's block, when it moved>
//   <the client area as the window shows it: the surface, the swatches and
//    the labels' faces, the overlay over them, in hex digits; 'x' where the
//    window shows something else (a picture, a face of no display colour)>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "auto_player.h"
#include "fakes.h"
#include "forms/colours.h"
#include "forms/null_host.h"
#include "forms/random.h"
#include "game/form1.h"
#include "play/play.h"
#include "scenario.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

void dump(const forms::Surface& surface) {
  std::string line;
  line.reserve(surface.pixels().size() + 1);
  for (std::uint8_t p : surface.pixels()) line += kHex[p & 15U];
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

bool seedOf(const char* text, unsigned long long& seed) {
  char* end = nullptr;
  seed = std::strtoull(text, &end, 10);
  return end != text && *end == '\0';
}

int surfaceStates(unsigned long long seed) {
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

// The page's host: the dialog goes up and the call returns.
class PageHost : public testing_support::FakeHost {
 public:
  bool shown = false;
  void showDialogModal() override {
    ++dialogsShown;
    shown = true;
  }
};

// The keys of the scenario files by name, in the play layer's order.
class PlayRun {
 public:
  explicit PlayRun(unsigned long long seed) : form_(host_, random_) {
    random_.fixSeed(seed);
    form_.Form_Load();
    form_.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
    play_ = std::make_unique<play::Play>(form_);
    (void)play_->news(false);
  }

  // Carries out a step and prints the state after it; false for a step it cannot read.
  bool step(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    std::vector<std::string> args;
    for (std::string w; in >> w;) args.push_back(w);
    if (verb == "solve") return solve();
    beepsBefore_ = host_.beeps;
    words_.clear();
    news_.clear();
    cursorText_.clear();
    if (verb == "key") {
      const std::optional<play::KeyPress> press = testing_support::keyOf({0, "key", args, ""});
      if (!press) return false;
      key(*press);
    } else if (verb == "click" && args.size() >= 2) {
      // A real pointer gets there first, as the browser's does.
      pointer(std::stoi(args[0]), std::stoi(args[1]), true);
      if (!host_.shown) {
        play_->buttonPressed();
        form_.Form_MouseDown(args.size() > 2 && args[2] == "right" ? game::kRightButton : game::kLeftButton,
                             0, std::stod(args[0]), std::stod(args[1]));
        news_ = play_->news(host_.dialogExists());
      }
    } else if (verb == "move" && args.size() >= 2) {
      pointer(std::stoi(args[0]), std::stoi(args[1]), args.size() < 3 || args[2] != "still");
    } else if (verb == "leave") {
      play_->pointerLeft();
    } else if (verb == "numeric") {
      if (!host_.shown) {
        form_.z_numeric_Click();
        news_ = play_->news(host_.dialogExists());
      }
    } else if (verb == "status") {
      if (!host_.shown) {
        form_.Label2_Click();
        news_ = play_->news(host_.dialogExists());
      }
    } else {
      return false;
    }
    print(line);
    return true;
  }

  void print(const std::string& line) const {
    std::printf("step %s%s\nsaid %d\t%s%s\t%s\n", solving_ ? "solve: " : "", line.c_str(),
                host_.beeps - beepsBefore_, words_.c_str(), news_.c_str(), cursorText_.c_str());
    std::string raster = window();
    raster += '\n';
    std::fwrite(raster.data(), 1, raster.size(), stdout);
  }

 private:
  // The pointer over the client area; a move to where it already is moves nothing.
  void pointer(int x, int y, bool real) {
    const bool moves = real && !(pointerX_ == x && pointerY_ == y);
    pointerX_ = x;
    pointerY_ = y;
    if (!host_.shown) play_->pointerMoved(x, y, moves);
  }

  // As the page's exports carry a reply out.
  void key(const play::KeyPress& press) {
    const play::Situation situation = host_.shown              ? play::Situation::Dialog
                                      : play_->openMenu() >= 0 ? play::Situation::Menu
                                      : form_.Image2.visible() ? play::Situation::Title
                                                               : play::Situation::Board;
    const play::Reply r = play_->key(press, situation);
    if (r.beep) host_.beep();
    if (r.command == play::Command::CloseDialog) {
      host_.shown = false;
      host_.dialogAlive = false;
      form_.Form_Activate();
    } else {
      play::carryOutInCore(form_, r);
    }
    words_ = r.words;
    news_ = play_->news(host_.dialogExists());
    if (r.cursorMoved) cursorText_ = play_->cursorText();
  }

  // The automatic player's cuts by keys, each at the pointer, until the dialog is up.
  bool solve() {
    solving_ = true;
    for (int cut = 0; cut < 190 && !host_.shown; ++cut) {
      const auto at = testing_support::nextCut(form_);
      if (!at) break;
      step("move " + std::to_string(at->first) + " " + std::to_string(at->second));
      step("key Space");
      step("key Enter");
    }
    solving_ = false;
    return host_.shown;
  }

  std::string window() const {
    const int w = form_.surface.width();
    const int h = form_.surface.height();
    std::string out;
    out.reserve(form_.surface.pixels().size());
    for (std::uint8_t p : form_.surface.pixels()) out += kHex[p & 15U];
    const auto fill = [&](int left, int top, int width, int height, char c) {
      for (int y = std::max(0, top); y < std::min(h, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(w, left + width); ++x)
          out[static_cast<std::size_t>(y * w + x)] = c;
    };
    const auto digitOf = [](std::uint32_t rgb) {
      for (int i = 0; i < 16; ++i) {
        if (forms::displayRgb(i) == rgb) return kHex[i];
      }
      return 'x';
    };
    // In the window's order: the figures, the swatches over them, the status box, the pictures.
    for (const forms::Label& l : form_.Label1)
      fill(l.left(), l.top(), l.width(), l.height(), digitOf(l.backgroundRgb()));
    for (const forms::Shape& s : form_.Shape1) {
      if (!s.visible()) continue;
      fill(s.left(), s.top(), s.width(), s.height(), kHex[forms::kBlack]);
      fill(s.left() + 1, s.top() + 1, s.width() - 2, s.height() - 2, kHex[s.fillColour() & 15]);
    }
    const forms::Label& status = form_.Label2;
    fill(status.left(), status.top(), status.width(), status.height(), digitOf(status.backgroundRgb()));
    for (const forms::ImageBox& image : form_.Image1)
      fill(image.left(), image.top(), image.width(), image.height(), 'x');
    for (const play::Fill& f : play_->overlay()) fill(f.x, f.y, f.width, f.height, kHex[f.colour & 15U]);
    const forms::ImageBox& title = form_.Image2;
    if (title.visible()) fill(title.left(), title.top(), title.width(), title.height(), 'x');
    return out;
  }

  PageHost host_;
  forms::ClockRandom random_;
  game::Form1 form_;
  std::unique_ptr<play::Play> play_;
  int beepsBefore_ = 0;
  bool solving_ = false;
  int pointerX_ = -1;
  int pointerY_ = -1;
  std::string words_;
  std::string news_;
  std::string cursorText_;
};

int playStates(unsigned long long seed) {
  PlayRun run(seed);
  run.print("start");
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    if (!run.step(line)) {
      std::fprintf(stderr, "surface_dump: cannot carry out: %s\n", line.c_str());
      return 2;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  unsigned long long seed = 0;
  if (argc == 2 && seedOf(argv[1], seed)) return surfaceStates(seed);
  if (argc == 3 && std::string(argv[1]) == "--play" && seedOf(argv[2], seed)) return playStates(seed);
  std::fputs("usage: surface_dump SEED < EVENTS\n       surface_dump --play SEED < STEPS\n", stderr);
  return 2;
}
