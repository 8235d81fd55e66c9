// Writes the fuzz target's seed corpus: a few inputs that reach the places
// random bytes rarely find (whole solves, the block limit, the minimize and
// restore dance, the smallest boards). Each input is produced by playing the
// real game core while writing down every byte the target would read at the
// same moment, so the seeds follow the target's reading order exactly.
//
//   make_corpus DIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "auto_player.h"
#include "forms/host.h"
#include "forms/random.h"
#include "game/form1.h"
#include "odd_values.h"

namespace {

// The target's opcodes (the low four bits of an event's first byte).
enum Op : std::uint8_t {
  kPress = 0,
  kPressInBlock = 3,
  kNumeric = 7,
  kStatus = 8,
  kTitle = 9,
  kAbout = 10,
  kStart = 11,
  kActivate = 12,
  kWindow = 13,
  kEnd = 0xFF,
};

class Recorder : public forms::RandomSource, public forms::Host {
 public:
  std::vector<std::uint8_t> bytes;
  game::Form1* form = nullptr;
  forms::ClockRandom numbers{7};
  int width = game::Form1::kClientWidth;
  int height = game::Form1::kClientHeight;
  forms::WindowState state = forms::WindowState::Normal;
  // Window events to deliver while the next dialog is up.
  std::vector<std::pair<std::uint8_t, std::pair<int, int>>> duringDialog;
  int solves = 0;

  void u8(std::uint8_t v) { bytes.push_back(v); }
  void u16(int v) {
    u8(static_cast<std::uint8_t>(v & 0xFF));
    u8(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  void u32(std::uint32_t v) {
    u16(static_cast<int>(v & 0xFFFF));
    u16(static_cast<int>(v >> 16));
  }

  // --- RandomSource: a kind byte of 8 or more, then the number in 1/2^32.
  void seedFromClock() override {}
  double next() override {
    const auto fraction = static_cast<std::uint32_t>(numbers.next() * 0x1.0p32);
    u8(8);
    u32(fraction);
    return static_cast<double>(fraction) * 0x1.0p-32;
  }

  // --- Host, as the target's: the dialog's closing activates the main window.
  forms::WindowState windowState() const override { return state; }
  forms::TwipsRect windowRect() const override { return {0, 0, 6795, 5610}; }
  void moveWindow(double, double) override {}
  double screenWidth() const override { return 19200; }
  double screenHeight() const override { return 12000; }
  void setBusy(bool) override {}
  void beep() override {}
  void quit() override {}
  void createDialog() override { dialog_ = true; }
  bool dialogExists() const override { return dialog_; }
  forms::TwipsRect dialogRect() const override { return {0, 0, 3915, 2445}; }
  void setDialogLeft(double) override {}
  void setDialogTop(double) override {}
  void showDialogModal() override {
    ++solves;
    const auto during = duringDialog;
    duringDialog.clear();
    u8(static_cast<std::uint8_t>(during.size()));
    for (const auto& [kind, size] : during) windowBody(kind, size.first, size.second);
    dialog_ = false;
    form->Form_Activate();
  }

  // --- Events, written and played.
  void op(std::uint8_t code) { u8(code); }
  void press(int button, double x, double y) {
    op(kPress);
    u8(button == game::kLeftButton ? 0 : button == game::kRightButton ? 3 : 4);
    u8(0);  // shift
    u8(0);  // an on-surface coordinate
    u16(static_cast<int>(x));
    u8(0);
    u16(static_cast<int>(y));
    form->Form_MouseDown(button, 0, x, y);
  }
  // A press at one of the target's odd values (NaN, infinities, huge ones).
  void oddPress(std::uint8_t whichX, std::uint8_t whichY) {
    op(kPress);
    u8(0);
    u8(0);
    u8(4);
    u8(whichX);
    u8(4);
    u8(whichY);
    form->Form_MouseDown(game::kLeftButton, 0, fuzz::kOddValues[whichX % fuzz::kOddCount],
                         fuzz::kOddValues[whichY % fuzz::kOddCount]);
  }
  void command(Op code) {
    op(code);
    switch (code) {
      case kNumeric:
        form->z_numeric_Click();
        break;
      case kStatus:
        form->Label2_Click();
        break;
      case kTitle:
        form->Image2_Click();
        break;
      case kAbout:
        form->z_about_Click();
        break;
      case kStart:
        form->z_start_Click();
        break;
      case kActivate:
        form->Form_Activate();
        break;
      default:
        break;
    }
  }
  // kind: 0 resize, 1 minimize, 2 restore, 3 maximize (the target's window event).
  void window(std::uint8_t kind, int w = 0, int h = 0) {
    op(kWindow);
    windowBody(kind, w, h);
  }
  // Cuts with the automatic player until solved; false when it got stuck.
  bool solve() {
    const int before = solves;
    for (int i = 0; i < 400 && solves == before; ++i) {
      const auto point = testing_support::nextCut(*form);
      if (!point) return false;
      press(game::kLeftButton, point->first, point->second);
    }
    return solves > before;
  }
  // A centre press on the largest block another colour may cut; false when
  // none. With `spare` the first colour is never cut and takes little, so it
  // stays out of the goal band and no solve ends the game.
  bool cutLargest(bool spare = false) {
    int best = 0;
    float bestArea = 0;
    for (int slot = 1; slot <= std::min<int>(form->blockCount, game::BlockSlots::kSlots); ++slot) {
      const game::Block& b = form->BlockTable(slot);
      const float area = (b.right - b.left) * (b.bottom - b.top);
      if (b.colour == static_cast<float>(form->nextColour - 9) || b.right - b.left < 10 ||
          b.bottom - b.top < 10 || area <= bestArea || (spare && b.colour == 0)) {
        continue;
      }
      best = slot;
      bestArea = area;
    }
    if (best == 0) return false;
    const game::Block& b = form->BlockTable(best);
    const std::uint8_t at = spare && form->nextColour == 9 ? 64 : 128;
    op(kPressInBlock);
    u8(static_cast<std::uint8_t>(best - 1));
    u8(at);
    u8(at);
    form->Form_MouseDown(game::kLeftButton, 0, std::floor(b.left + (b.right - b.left) * (at / 256.0)),
                         std::floor(b.top + (b.bottom - b.top) * (at / 256.0)));
    return true;
  }

 private:
  void windowBody(std::uint8_t kind, int w, int h) {
    u8(kind);
    if (kind == 0) {
      u16(w);
      u16(h);
      width = w;
      height = h;
    } else {
      state = kind == 1   ? forms::WindowState::Minimized
              : kind == 2 ? forms::WindowState::Normal
                          : forms::WindowState::Maximized;
    }
    form->Form_Resize(width, height);
  }

  bool dialog_ = false;
};

bool write(const std::string& dir, const char* name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = dir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
  return ok;
}

// Plays `script` on a fresh game the way the target starts one.
template <typename Script>
std::vector<std::uint8_t> record(std::uint64_t seed, Script script) {
  Recorder r;
  r.numbers.seed(seed);
  game::Form1 form(r, r);
  r.form = &form;
  form.Form_Load();
  form.Form_Resize(r.width, r.height);
  script(r);
  return r.bytes;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_corpus DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;

  // Two whole games to the dialog, a right and a middle press among the cuts.
  ok &= write(dir, "solves", record(11, [](Recorder& r) {
                r.press(game::kRightButton, 100, 100);
                r.solve();
                r.press(game::kMiddleButton, 200, 150);
                r.solve();
              }));

  // A solve during whose dialog the window is minimized and restored, then
  // one where it is resized to a small board.
  ok &= write(dir, "dialog_window", record(12, [](Recorder& r) {
                r.duringDialog = {{1, {0, 0}}, {2, {0, 0}}};
                r.solve();
                r.duringDialog = {{0, {300, 260}}};
                r.solve();
              }));

  // Cuts up to the block limit and a few presses past it.
  ok &= write(dir, "limit", record(13, [](Recorder& r) {
                for (int i = 0; i < 400 && r.form->blockCount < 200 && r.cutLargest(true); ++i) {
                }
                std::printf("limit: blockCount %d, solves %d\n", r.form->blockCount, r.solves);
                r.press(game::kLeftButton, 50, 50);
                r.command(kStatus);
                r.command(kStart);
              }));

  // Every command and control click, the figures hidden and shown, presses at
  // absurd points, and the end command last.
  ok &= write(dir, "commands", record(14, [](Recorder& r) {
                r.command(kAbout);
                r.press(game::kLeftButton, 60, 60);
                r.command(kTitle);
                r.cutLargest();
                r.command(kNumeric);
                r.cutLargest();
                r.command(kStatus);
                r.command(kNumeric);
                for (std::uint8_t i = 0; i < 16; ++i) r.oddPress(i, static_cast<std::uint8_t>(15 - i));
                r.command(kActivate);
                r.cutLargest();
                r.command(kStart);
                r.op(kEnd);
              }));

  // Minimize and restore, maximize, and sizes from nothing to the largest,
  // around the board's smallest, with cuts in between.
  ok &= write(dir, "sizes", record(15, [](Recorder& r) {
                r.cutLargest();
                r.window(1);
                r.cutLargest();
                r.window(2);
                r.window(3);
                const int sizes[][2] = {{0, 0},    {1, 1},    {120, 14},  {121, 15},  {122, 16},
                                        {128, 22}, {149, 43}, {277, 171}, {276, 170}, {4096, 4096},
                                        {4096, 1}, {1, 4096}, {451, 353}};
                for (const auto& s : sizes) {
                  r.window(0, s[0], s[1]);
                  r.cutLargest();
                  r.cutLargest();
                  r.command(kStatus);
                }
              }));

  return ok ? 0 : 1;
}
