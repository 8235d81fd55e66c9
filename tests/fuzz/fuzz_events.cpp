// The game core under libFuzzer: the input is read as a stream of events
// (presses anywhere with any button, commands, control clicks, the further
// notification, resizes up to 4096 x 4096, minimize and restore) and the
// numbers behind each new layout. The game's invariants are checked after
// every event; a broken one aborts with a description, which libFuzzer
// reports as a crash with the input that led to it.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "forms/host.h"
#include "forms/random.h"
#include "forms/texts.h"
#include "game/form1.h"
#include "odd_values.h"

namespace {

// The largest client area the target resizes to.
constexpr int kLargestSide = 4096;
// Nested dialogs deeper than this are not followed: a real player closes them
// one at a time, and the input cannot grow the stack without bound.
constexpr int kDeepestDialog = 16;

// Events run and inputs read in this process, printed at exit.
unsigned long long totalEvents = 0;
unsigned long long totalInputs = 0;
unsigned long long totalNewGames = 0;
unsigned long long totalCuts = 0;
unsigned long long totalSolves = 0;
unsigned long long totalLimits = 0;

void printTotals() {
  std::fprintf(stderr,
               "fuzz_events: %llu events in %llu inputs (%llu new games, %llu cuts, %llu solves, "
               "%llu limits hit), no invariant broken\n",
               totalEvents, totalInputs, totalNewGames, totalCuts, totalSolves, totalLimits);
}

// The input, consumed from the front. Past its end every read yields zeros.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }
  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t u16() { return static_cast<std::uint16_t>(byte() | (byte() << 8)); }
  std::uint32_t u32() {
    return static_cast<std::uint32_t>(u16()) | (static_cast<std::uint32_t>(u16()) << 16);
  }
  std::uint64_t u64() {
    return static_cast<std::uint64_t>(u32()) | (static_cast<std::uint64_t>(u32()) << 32);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

void broken(const char* what, unsigned long long event) {
  std::fprintf(stderr, "fuzz_events: invariant broken after event %llu: %s\n", event, what);
  std::abort();
}

// The numbers behind the layouts come from the input too, so the fuzzer can
// steer the cuts; when it runs dry a seeded generator goes on.
class InputRandom : public forms::RandomSource {
 public:
  InputRandom(Input& in, const forms::WindowState& state) : in_(in), state_(state), fallback_(0x5eed) {}
  void seedFromClock() override {}
  double next() override {
    ++drawn;
    // Minimizing must leave the game in play alone.
    if (state_ == forms::WindowState::Minimized) broken("a new game while minimized", totalEvents);
    if (in_.empty()) return fallback_.next();
    const std::uint8_t kind = in_.byte();
    if (kind < 8) {
      // The edges of the range, where a floor can land on either side.
      static constexpr double kEdges[8] = {0.0,    0x1.fffffffffffffp-1, 0.5, 0.25, 0.75, 1e-300, 0.999999,
                                           1.0 / 3};
      return kEdges[kind];
    }
    return static_cast<double>(in_.u32()) * 0x1.0p-32;  // [0, 1)
  }
  int drawn = 0;

 private:
  Input& in_;
  const forms::WindowState& state_;
  forms::ClockRandom fallback_;
};

// The window system as the real one behaves: the dialog is modal, and its
// closing delivers the main window's activation before showDialogModal
// returns. While it is up the window manager can still resize, minimize or
// restore the main window; the input says when.
class FuzzHost : public forms::Host {
 public:
  explicit FuzzHost(Input& in) : in_(in) {}

  // The main window's client size and what resizing it does to the game.
  int width = game::Form1::kClientWidth;
  int height = game::Form1::kClientHeight;
  forms::WindowState state = forms::WindowState::Normal;
  game::Form1* form = nullptr;
  bool busy = false;
  bool quitAsked = false;
  int beeps = 0;
  int dialogsShown = 0;
  int depth = 0;

  void windowEvent() {
    const std::uint8_t kind = in_.byte();
    switch (kind % 4) {
      case 0: {
        // Any size up to the largest, the small ones often.
        const std::uint16_t w = in_.u16();
        const std::uint16_t h = in_.u16();
        width = (kind & 0x10) ? w % 512 : w % (kLargestSide + 1);
        height = (kind & 0x20) ? h % 512 : h % (kLargestSide + 1);
        if (kind & 0x40) {
          width = game::Form1::kClientWidth;
          height = game::Form1::kClientHeight;
        }
        break;
      }
      case 1:
        state = forms::WindowState::Minimized;
        break;
      case 2:
        state = forms::WindowState::Normal;
        break;
      default:
        state = forms::WindowState::Maximized;
        break;
    }
    form->Form_Resize(width, height);
  }

  forms::WindowState windowState() const override { return state; }
  forms::TwipsRect windowRect() const override {
    return {left_, top_, (width + 2) * forms::kTwipsPerPixel, (height + 21) * forms::kTwipsPerPixel};
  }
  void moveWindow(double left, double top) override {
    left_ = left;
    top_ = top;
  }
  double screenWidth() const override { return 1280 * forms::kTwipsPerPixel; }
  double screenHeight() const override { return 800 * forms::kTwipsPerPixel; }
  void setBusy(bool on) override { busy = on; }
  void beep() override { ++beeps; }
  void quit() override { quitAsked = true; }
  void createDialog() override { dialogAlive_ = true; }
  bool dialogExists() const override { return dialogAlive_; }
  forms::TwipsRect dialogRect() const override { return dialog_; }
  void setDialogLeft(double left) override { dialog_.left = left; }
  void setDialogTop(double top) override { dialog_.top = top; }
  void showDialogModal() override {
    if (!dialogAlive_) broken("the dialog was shown before it was created", totalEvents);
    ++dialogsShown;
    ++totalSolves;
    if (depth >= kDeepestDialog) {
      dialogAlive_ = false;
      return;
    }
    ++depth;
    // Up to three window-manager actions on the main window while the dialog is up.
    const int during = in_.byte() % 4;
    for (int i = 0; i < during; ++i) windowEvent();
    dialogAlive_ = false;  // the player's click closed and destroyed it
    form->Form_Activate();
    --depth;
  }

 private:
  Input& in_;
  double left_ = 0;
  double top_ = 0;
  bool dialogAlive_ = false;
  forms::TwipsRect dialog_{0, 0, 261 * forms::kTwipsPerPixel, 163 * forms::kTwipsPerPixel};
};

// A press coordinate: on the surface, on half pixels, around it, or any
// double at all (NaN, infinities, subnormals, huge values).
double coordinate(Input& in, int extent) {
  const std::uint8_t kind = in.byte();
  const int span = extent > 0 ? extent : 1;
  switch (kind % 6) {
    case 0:
      return static_cast<double>(in.u16() % span);
    case 1:
      return static_cast<double>(in.u16() % span) + ((kind & 0x80) ? 0.5 : -0.5);
    case 2:
      return static_cast<double>(static_cast<int>(in.u16() % (span + 400)) - 200) +
             static_cast<double>(in.byte()) / 256.0;
    case 3: {
      const std::uint64_t bits = in.u64();
      double v = 0;
      std::memcpy(&v, &bits, sizeof v);
      return v;
    }
    case 4: {
      return fuzz::kOddValues[in.byte() % fuzz::kOddCount];
    }
    default:
      return static_cast<double>(static_cast<std::int16_t>(in.u16()));
  }
}

int anyButton(Input& in) {
  const std::uint8_t kind = in.byte();
  if (kind < 0xF0) {
    static constexpr int kButtons[] = {game::kLeftButton,
                                       game::kLeftButton,
                                       game::kLeftButton,
                                       game::kRightButton,
                                       game::kMiddleButton,
                                       0,
                                       3,
                                       7};
    return kButtons[kind % 8];
  }
  return static_cast<int>(in.u32());
}

// --- The invariants --------------------------------------------------------------

bool isNumber(const std::string& s, std::size_t from = 0) {
  if (from < s.size() && s[from] == '-') ++from;
  if (from >= s.size()) return false;
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// "<number><suffix>", the number with a leading space when not negative.
bool countedCaption(const std::string& s, const std::string& suffix) {
  if (s.size() <= suffix.size() || s.compare(s.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string number = s.substr(0, s.size() - suffix.size());
  if (number[0] == ' ') return number.size() > 1 && number[1] != '-' && isNumber(number, 1);
  return number[0] == '-' && isNumber(number);
}

bool properBlock(const game::Block& b, const game::Form1& f) {
  return b.left >= f.boardLeft && b.top >= f.boardTop && b.right <= f.boardRight &&
         b.bottom <= f.boardBottom && b.left < b.right && b.top < b.bottom && b.left == std::floor(b.left) &&
         b.top == std::floor(b.top) && b.right == std::floor(b.right) && b.bottom == std::floor(b.bottom);
}

bool overlap(const game::Block& a, const game::Block& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

int slotsInPlay(const game::Form1& f) { return std::min<int>(f.blockCount, game::BlockSlots::kSlots); }

// Inside the board, whole-numbered, pairwise disjoint and together as large
// as the board: the blocks tile it exactly.
bool tilesBoard(const game::Form1& f) {
  const int n = slotsInPlay(f);
  double sum = 0;
  for (int i = 1; i <= n; ++i) {
    const game::Block& a = f.BlockTable(i);
    if (!properBlock(a, f)) return false;
    sum += static_cast<double>(a.right - a.left) * static_cast<double>(a.bottom - a.top);
    for (int j = 1; j < i; ++j) {
      if (overlap(a, f.BlockTable(j))) return false;
    }
  }
  const double board =
      static_cast<double>(f.boardRight - f.boardLeft) * static_cast<double>(f.boardBottom - f.boardTop);
  return sum == board;
}

// The board every layout has to tile; smaller ones may start degenerate.
bool roomyBoard(const game::Form1& f) {
  return f.boardRight - f.boardLeft >= 156 && f.boardBottom - f.boardTop >= 156;
}

double sumOf(const std::array<double, 6>& a) {
  double s = 0;
  for (double v : a) s += v;
  return s;
}

// The totals a fresh layout starts from.
std::array<double, 6> initialAreas(const game::Form1& f) {
  std::array<double, 6> a{};
  for (int n = 1; n <= 6; ++n) {
    const game::Block& b = f.BlockTable(n);
    const float w = (b.right - b.left) + (b.right != f.boardRight ? -1.0F : 0.0F);
    const float h = (b.bottom - b.top) + (b.bottom != f.boardBottom ? -1.0F : 0.0F);
    a[static_cast<std::size_t>(b.colour)] = static_cast<double>(w * h);
  }
  return a;
}

int raisedSwatch(const game::Form1& f) {
  int raised = -1;
  for (int k = 0; k < 6; ++k) {
    const forms::Shape& s = f.Shape1[static_cast<std::size_t>(k)];
    if (!s.visible()) return -2;
    if (s.left() == 360 && s.width() == 25) {
      if (raised != -1) return -3;
      raised = k;
    } else if (s.left() != 368 || s.width() != 17) {
      return -4;
    }
  }
  return raised;
}

struct Before {
  std::array<game::Block, game::BlockSlots::kSlots> slots;
  std::array<double, 6> areas;
  int blockCount;
  int nextColour;
  int beeps;
  int drawn;
};

class Session {
 public:
  Session(const std::uint8_t* data, std::size_t size)
      : in_(data, size), host_(in_), random_(in_, host_.state), form_(host_, random_) {
    host_.form = &form_;
  }

  void run() {
    form_.Form_Load();
    step([&] { form_.Form_Resize(host_.width, host_.height); });
    while (!in_.empty() && !host_.quitAsked) {
      const std::uint8_t op = in_.byte();
      switch (op % 16) {
        case 0:
        case 1:
        case 2: {
          const int button = anyButton(in_);
          const int shift = static_cast<std::int8_t>(in_.byte());
          const double x = coordinate(in_, form_.surface.width());
          const double y = coordinate(in_, form_.surface.height());
          step([&] { form_.Form_MouseDown(button, shift, x, y); });
          break;
        }
        case 3:
        case 4:
        case 5:
        case 6: {
          // A left press inside a block in play, where cuts happen.
          const int n = slotsInPlay(form_);
          const game::Block& b = form_.BlockTable(1 + in_.byte() % n);
          const double fx = in_.byte() / 256.0;
          const double fy = in_.byte() / 256.0;
          const double x = std::floor(b.left + (b.right - b.left) * fx);
          const double y = std::floor(b.top + (b.bottom - b.top) * fy);
          step([&] { form_.Form_MouseDown(game::kLeftButton, 0, x, y); });
          break;
        }
        case 7:
          step([&] { form_.z_numeric_Click(); });
          break;
        case 8:
          step([&] { form_.Label2_Click(); });
          break;
        case 9:
          step([&] { form_.Image2_Click(); });
          break;
        case 10:
          step([&] { form_.z_about_Click(); });
          break;
        case 11:
          step([&] { form_.z_start_Click(); });
          break;
        case 12:
          step([&] { form_.Form_Activate(); });
          break;
        case 13:
        case 14:
          step([&] { host_.windowEvent(); });
          break;
        default:
          if (op != 0xFF) {
            step([&] { form_.Form_Activate(); });
            break;
          }
          // The end command: the program would be gone now.
          step([&] { form_.z_end_Click(); });
          if (!host_.quitAsked) broken("the end command did not end the program", totalEvents);
          break;
      }
    }
  }

 private:
  template <typename Event>
  void step(Event event) {
    const Before before = remember();
    form_.surface.takeDirtyRects();
    event();
    ++totalEvents;
    check(before);
  }

  Before remember() const {
    Before b{};
    for (int slot = 1; slot <= game::BlockSlots::kSlots; ++slot) {
      b.slots[static_cast<std::size_t>(slot - 1)] = form_.BlockTable(slot);
    }
    b.areas = form_.ColourArea;
    b.blockCount = form_.blockCount;
    b.nextColour = form_.nextColour;
    b.beeps = host_.beeps;
    b.drawn = random_.drawn;
    return b;
  }

  void fail(const char* what) const { broken(what, totalEvents); }

  void check(const Before& before) {
    const game::Form1& f = form_;
    const forms::Surface& s = f.surface;
    const forms::TextTable& texts = forms::TextTable::builtIn();

    // The surface has the client's size, and every write since the event
    // began landed on it.
    if (s.width() != host_.width || s.height() != host_.height) fail("the surface is not the client's size");
    if (s.pixels().size() != static_cast<std::size_t>(s.width()) * static_cast<std::size_t>(s.height())) {
      fail("the raster does not match the surface's size");
    }
    for (const forms::PixelRect& d : s.dirtyRects()) {
      if (!d.empty() && (d.left < 0 || d.top < 0 || d.right >= s.width() || d.bottom >= s.height())) {
        fail("drawn outside the surface");
      }
    }

    if (f.blockCount < 6 || f.blockCount > 200) fail("blockCount out of 6..200");
    for (int slot = slotsInPlay(f) + 1; slot <= game::BlockSlots::kSlots; ++slot) {
      if (!(f.BlockTable(slot) == game::Block{})) fail("a slot above blockCount is not empty");
    }
    if (f.nextColour < 9 || f.nextColour > 14) fail("nextColour out of 9..14");
    const int raised = raisedSwatch(f);
    if (raised == -2) fail("a swatch is hidden");
    if (raised != f.nextColour - 9) fail("not exactly the next colour's swatch is raised");
    for (const auto& figure : f.Label1) {
      if (!isNumber(figure.caption())) fail("a figure is not a number");
    }
    const std::string& status = f.Label2.caption();
    if (status != texts.get("limit") && !countedCaption(status, texts.get("click_suffix")) &&
        !countedCaption(status, texts.get("areas_suffix"))) {
      fail("the status box shows neither a count nor the limit");
    }
    if (host_.busy) fail("the busy pointer was left on");
    if (host_.depth != 0) fail("a dialog is still up");

    const auto tableUnchanged = [&] {
      for (int slot = 1; slot <= game::BlockSlots::kSlots; ++slot) {
        if (!(f.BlockTable(slot) == before.slots[static_cast<std::size_t>(slot - 1)])) return false;
      }
      return true;
    };

    const int drawn = random_.drawn - before.drawn;
    const bool limitHit = f.blockCount == 200 && before.blockCount == 199;
    if (!limitHit && host_.beeps != before.beeps) fail("a beep without the block limit");
    if (drawn % 4 != 0) fail("a new game drew other than four numbers");

    if (drawn > 0) {
      // Whatever else the event did, the last thing it did was lay out a game.
      totalNewGames += static_cast<unsigned long long>(drawn / 4);
      if (f.blockCount != 6) fail("a new game does not have six blocks");
      if (f.nextColour != 9) fail("a new game does not start with the first colour");
      if (f.ColourArea != initialAreas(f)) fail("a new game's totals are not its blocks' areas");
      total_ = sumOf(f.ColourArea);
      tiled_ = tilesBoard(f);
      if (roomyBoard(f) && !tiled_) fail("a new layout does not tile the board");
    } else if (limitHit) {
      ++totalLimits;
      if (host_.beeps != before.beeps + 1) fail("the block limit did not beep once");
      if (status != texts.get("limit")) fail("the block limit is not shown");
      if (f.ColourArea != before.areas || f.nextColour != before.nextColour)
        fail("the block limit changed the game");
      // The limit's slot 200 does not exist; the table stays as it was.
      if (!tableUnchanged()) fail("the block limit changed the table");
    } else if (f.blockCount == before.blockCount + 1) {
      ++totalCuts;
      checkCut(before);
    } else {
      if (f.blockCount != before.blockCount) fail("blockCount changed without a cut or a new game");
      if (f.ColourArea != before.areas) fail("the totals changed without a cut");
      if (f.nextColour != before.nextColour) fail("nextColour changed without a cut");
      if (!tableUnchanged()) fail("the table changed without a cut");
    }
  }

  // A cut splits one block of the table in two along the press: the old slot
  // keeps one part, the new slot takes the other in the next colour, the
  // moved area goes from one total to the other, and a tiling stays one.
  void checkCut(const Before& before) {
    const game::Form1& f = form_;
    const int added = f.blockCount;
    int changed = 0;
    for (int slot = 1; slot < added; ++slot) {
      if (!(f.BlockTable(slot) == before.slots[static_cast<std::size_t>(slot - 1)])) {
        if (changed != 0) fail("a cut changed two old blocks");
        changed = slot;
      }
    }
    if (changed == 0) fail("a cut left every old block as it was");
    const game::Block& old = before.slots[static_cast<std::size_t>(changed - 1)];
    const game::Block& kept = f.BlockTable(changed);
    const game::Block& part = f.BlockTable(added);
    const bool vertical = part.left == old.left && part.top == old.top && part.bottom == old.bottom &&
                          kept.left == part.right && kept.right == old.right && kept.top == old.top &&
                          kept.bottom == old.bottom;
    const bool horizontal = part.left == old.left && part.top == old.top && part.right == old.right &&
                            kept.top == part.bottom && kept.bottom == old.bottom && kept.left == old.left &&
                            kept.right == old.right;
    if (!vertical && !horizontal) fail("a cut's two parts are not the old block split in two");
    if (!(part.left < part.right && part.top < part.bottom && kept.left < kept.right &&
          kept.top < kept.bottom)) {
      fail("a cut made an empty block");
    }
    if (kept.colour != old.colour) fail("the cut block changed colour");
    const auto receiver = static_cast<std::size_t>(before.nextColour - 9);
    if (part.colour != static_cast<float>(receiver)) fail("the new block is not in the next colour");
    if (old.colour == part.colour) fail("a block was cut by its own colour");
    if (f.nextColour != (before.nextColour == 14 ? 9 : before.nextColour + 1))
      fail("nextColour did not step on");
    const double moved = static_cast<double>((part.right - part.left) * (part.bottom - part.top));
    const auto giver = static_cast<std::size_t>(old.colour);
    if (f.ColourArea[receiver] != before.areas[receiver] + moved)
      fail("the new colour did not receive the area");
    if (f.ColourArea[giver] != before.areas[giver] - moved) fail("the cut colour did not give the area");
    if (sumOf(f.ColourArea) != total_) fail("a cut changed the totals' sum");
    if (tiled_) {
      if (!properBlock(part, f) || !properBlock(kept, f)) fail("a cut left the board");
      for (int slot = 1; slot < added; ++slot) {
        if (slot != changed && (overlap(part, f.BlockTable(slot)) || overlap(kept, f.BlockTable(slot)))) {
          fail("a cut made blocks overlap");
        }
      }
    }
  }

  Input in_;
  FuzzHost host_;
  InputRandom random_;
  game::Form1 form_;
  double total_ = 0;
  bool tiled_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  std::atexit(printTotals);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ++totalInputs;
  Session(data, size).run();
  return 0;
}
