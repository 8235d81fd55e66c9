// Random play: thousands of games of random events, with the game's
// invariants checked after every single one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>

#include "test_support.h"

namespace {

using namespace testing_support;

// Drives the form through random presses, clicks, resizes and activations and checks its state
// after each event. RandomPlay holds a form with its fake host and random source; step() notes the
// state, delivers one event and hands the notes to check(), which works out from the outcome
// whether a new game, a cut, the block limit or nothing took place. The test runs a row of
// sessions, each from its own seed, and prints the base seed so that a failing run can be
// repeated. The seed below belongs to the last session.
constexpr std::uint64_t kFixedSeed = 20261220;

std::uint64_t baseSeed() {
  if (const char* s = std::getenv("PORTENO_PROPERTY_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

// 156 is the span of the smallest supported client, 276 by 170: 276 - 113 - 7 and 170 - 7 - 7.
// Below it the layout may degenerate, so the tiling is not checked.
bool supportedBoard(const game::Form1& f) {
  return f.boardRight - f.boardLeft >= 156 && f.boardBottom - f.boardTop >= 156;
}

bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// The number must be led by a blank or a minus sign: " 7 Areas" and "-1_click" pass, "7_click"
// does not. The suffix has to be shorter than the text, so there is a character to read at
// number[0].
bool statusTextIsWellFormed(const std::string& s) {
  if (s == "Limit!! ") return true;
  for (const std::string suffix : {"_click", " Areas"}) {
    if (s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) {
      std::string number = s.substr(0, s.size() - suffix.size());
      if (number[0] == ' ') {
        number = number.substr(1);
      } else if (number[0] != '-') {
        return false;
      }
      return isNumber(number);
    }
  }
  return false;
}

// The blocks in play tile the board: inside it, whole-numbered, pairwise
// disjoint and together exactly as large as the board. With the table of a
// tiling before the event, only the blocks that changed can overlap.
::testing::AssertionResult TilesByArea(const game::Form1& f, const std::vector<game::Block>* tiledBefore) {
  const std::vector<game::Block> blocks = blocksInPlay(f);
  double sum = 0;
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const game::Block& a = blocks[i];
    if (a.left < f.boardLeft || a.top < f.boardTop || a.right > f.boardRight || a.bottom > f.boardBottom ||
        a.left >= a.right || a.top >= a.bottom || a.left != std::floor(a.left) ||
        a.top != std::floor(a.top) || a.right != std::floor(a.right) || a.bottom != std::floor(a.bottom)) {
      return ::testing::AssertionFailure() << "slot " << i + 1 << " is not a block of the board";
    }
    sum += static_cast<double>(a.right - a.left) * (a.bottom - a.top);
    if (tiledBefore == nullptr || !(a == (*tiledBefore)[i])) changed.push_back(i);
  }
  for (std::size_t i : changed) {
    const game::Block& a = blocks[i];
    for (std::size_t j = 0; j < blocks.size(); ++j) {
      const game::Block& b = blocks[j];
      // The comparisons are strict: blocks that share an edge, such as 7 to 18 and 18 to 82, do
      // not overlap.
      if (j != i && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) {
        return ::testing::AssertionFailure() << "slots " << j + 1 << " and " << i + 1 << " overlap";
      }
    }
  }
  const double board = static_cast<double>(f.boardRight - f.boardLeft) * (f.boardBottom - f.boardTop);
  // The coordinates are whole numbers, so the sum is exact. With the blocks inside the board and
  // none overlapping, an equal sum leaves no room for a gap.
  if (sum != board) return ::testing::AssertionFailure() << "blocks cover " << sum << " of " << board;
  return ::testing::AssertionSuccess();
}

// The totals a fresh layout must start from: each block's area, one unit
// narrower (lower) unless it reaches the board's right (bottom) edge.
std::array<double, 6> initialAreas(const game::Form1& f) {
  std::array<double, 6> a{};
  for (int n = 1; n <= 6; ++n) {
    const game::Block& b = f.BlockTable(n);
    const double w = b.right - b.left - (b.right != f.boardRight ? 1 : 0);
    const double h = b.bottom - b.top - (b.bottom != f.boardBottom ? 1 : 0);
    a[static_cast<std::size_t>(b.colour)] = w * h;
  }
  return a;
}

// The start value must be a double; with a plain 0 the sum would be kept in an int.
double sumOf(const std::array<double, 6>& a) { return std::accumulate(a.begin(), a.end(), 0.0); }

// One session: a form, the engine that chooses the events, and running counts. The same seed feeds
// the engine and the form's random source, so events and layouts both repeat. The dialog hook
// holds a pointer to this object, so it must stay where it was built.
class RandomPlay {
 public:
  explicit RandomPlay(std::uint64_t seed) : rng_(seed), random_({}, seed) {
    // The window may be activated while a dialog is up. At the block limit this must not start a
    // new game, or check() would find the beep without blockCount 200.
    host_.whileDialogUp = [this] {
      if (coin(0.7)) form_.Form_Activate();
    };
    form_.Form_Load();
    resize(451, 353);
    total_ = sumOf(form_.ColourArea);
    games_ = 1;
  }

  int games() const { return games_; }
  int cuts() const { return cuts_; }
  int limits() const { return limits_; }

  // One random event, then the checks; returns a description on failure. A
  // marathon makes no new games, so that it runs into the block limit.
  std::string step(bool marathon) {
    std::ostringstream what;
    const Before before = remember();
    form_.surface.takeDirtyRects();
    const double u = uniform(0, 1);
    if (u < 0.40) {
      press(what);
    } else if (u < 0.72) {
      pressInside(what);
    } else if (u < 0.75) {
      what << "figures toggle";
      form_.z_numeric_Click();
    } else if (u < 0.78) {
      what << "status label click";
      form_.Label2_Click();
    } else if (u < 0.80) {
      what << "about";
      form_.z_about_Click();
    } else if (u < 0.82) {
      what << "title picture click";
      form_.Image2_Click();
    } else if (marathon) {
      pressInside(what);
    } else if (u < 0.90) {
      what << "new game";
      form_.z_start_Click();
    } else if (u < 0.93) {
      const bool reference = coin(0.5);
      const int w = reference ? 451 : static_cast<int>(uniform(0, 800));
      const int h = reference ? 353 : static_cast<int>(uniform(0, 700));
      what << "resize to " << w << "x" << h;
      resize(w, h);
    } else if (u < 0.96) {
      what << "minimize and restore";
      host_.state = forms::WindowState::Minimized;
      form_.Form_Resize(width_, height_);
      // A restore to normal keeps the game. One to maximized lays out and leaves minimizedFlag at
      // 1, so a new-game, resize or activation event that follows is used up in clearing it.
      // check() copes because it goes by the numbers drawn, not by the kind of event.
      host_.state = coin(0.8) ? forms::WindowState::Normal : forms::WindowState::Maximized;
      form_.Form_Resize(width_, height_);
      host_.state = forms::WindowState::Normal;
    } else {
      what << "activation";
      form_.Form_Activate();
    }
    return check(before, what.str());
  }

  // The full coverage raster, for the reference board.
  ::testing::AssertionResult coverage() const {
    if (form_.boardRight != 338 || form_.boardBottom != 346) return ::testing::AssertionSuccess();
    return TilesBoard(blocksInPlay(form_), 7, 7, 338, 346);
  }

 private:
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  bool coin(double p) { return uniform(0, 1) < p; }

  // The size is kept for later presses and restores, and check() expects the surface to have it
  // even when the guard skips the layout.
  void resize(int w, int h) {
    width_ = w;
    height_ = h;
    form_.Form_Resize(w, h);
  }

  // A press that lands on a control ends there, whatever its button; just the left one clicks it.
  // The right and bottom edges lie outside: with left 7 and width 100, x 107 is no longer on the
  // control.
  void deliver(std::ostringstream& what, int button, double x, double y) {
    what << "button " << button << " at " << x << "," << y;
    // The front end hands a press over a control to the control.
    const forms::ImageBox& title = form_.Image2;
    if (title.visible() && x >= title.left() && x < title.left() + title.width() && y >= title.top() &&
        y < title.top() + title.height()) {
      what << " (title picture)";
      if (button == game::kLeftButton) form_.Image2_Click();
      return;
    }
    const forms::Label& status = form_.Label2;
    if (x >= status.left() && x < status.left() + status.width() && y >= status.top() &&
        y < status.top() + status.height()) {
      what << " (status label)";
      if (button == game::kLeftButton) form_.Label2_Click();
      return;
    }
    form_.Form_MouseDown(button, 0, x, y);
  }

  void press(std::ostringstream& what) {
    const int buttons[] = {game::kLeftButton, game::kLeftButton,  game::kLeftButton,   game::kLeftButton,
                           game::kLeftButton, game::kRightButton, game::kMiddleButton, 0};
    const int button = buttons[std::uniform_int_distribution<int>(0, 7)(rng_)];
    double x = 0;
    double y = 0;
    const double kind = uniform(0, 1);
    if (kind < 0.7) {
      x = uniform(0, width_);
      y = uniform(0, height_);
    } else if (kind < 0.8) {
      x = std::round(uniform(0, width_)) + 0.5;  // halves round to even
      y = std::round(uniform(0, height_)) - 0.5;
    } else if (kind < 0.95) {
      x = uniform(-200, width_ + 200);
      y = uniform(-200, height_ + 200);
    } else {
      x = uniform(-1e7, 1e7);
      y = uniform(-1e7, 1e7);
    }
    deliver(what, button, x, y);
  }

  // Chooses among the blocks with equal chance, so small ones are picked as often as large ones.
  // floor() gives whole coordinates from left to right - 1. With no block, or one without extent,
  // whose bounds could reach uniform() in the wrong order, an ordinary press takes its place.
  void pressInside(std::ostringstream& what) {
    const std::vector<game::Block> blocks = blocksInPlay(form_);
    if (blocks.empty()) return press(what);
    const game::Block& b = blocks[std::uniform_int_distribution<std::size_t>(0, blocks.size() - 1)(rng_)];
    if (b.left >= b.right || b.top >= b.bottom) return press(what);  // a degenerate layout on a tiny client
    deliver(what, game::kLeftButton, std::floor(uniform(b.left, b.right)),
            std::floor(uniform(b.top, b.bottom)));
  }

  // What the checks compare against; lighter than a full snapshot.
  struct Before {
    std::vector<game::Block> slots;
    std::array<double, 6> areas;
    int blockCount, nextColour, beeps, numbersDrawn;
  };
  Before remember() const {
    Before b{{}, form_.ColourArea, form_.blockCount, form_.nextColour, host_.beeps, random_.drawn};
    b.slots.reserve(game::BlockSlots::kSlots);
    for (int slot = 1; slot <= game::BlockSlots::kSlots; ++slot) b.slots.push_back(form_.BlockTable(slot));
    return b;
  }

  // Gathers the faults of one event in a text and returns it behind the event's description; an
  // empty text means success. The outcome is judged in the order new game, limit, cut, nothing,
  // and each case has its own rules for what may have changed.
  std::string check(const Before& before, const std::string& what) {
    std::ostringstream fail;
    const game::Form1& f = form_;
    const forms::Surface& s = f.surface;
    if (s.width() != std::max(width_, 0) || s.height() != std::max(height_, 0)) fail << "surface size; ";
    const forms::PixelRect d = dirtyBounds(s);
    if (!d.empty() && (d.left < 0 || d.top < 0 || d.right >= s.width() || d.bottom >= s.height())) {
      fail << "drawn outside the surface; ";
    }
    if (f.blockCount < 6 || f.blockCount > 200) fail << "blockCount " << f.blockCount << "; ";
    // blockCount can be 200 with 199 slots, hence min(): at the limit the loop has nothing to look
    // at.
    for (int slot = std::min<int>(f.blockCount, 199) + 1; slot <= 199; ++slot) {
      if (!(f.BlockTable(slot) == game::Block{})) {
        fail << "slot " << slot << " above blockCount is not empty; ";
        break;
      }
    }
    if (f.nextColour < 9 || f.nextColour > 14) fail << "nextColour " << f.nextColour << "; ";
    if (raisedSwatch(f) != f.nextColour - 9) fail << "raised swatch " << raisedSwatch(f) << "; ";
    for (const auto& sw : f.Shape1) {
      if (!sw.visible()) fail << "a hidden swatch; ";
    }
    if (!statusTextIsWellFormed(f.Label2.caption())) fail << "status label '" << f.Label2.caption() << "'; ";
    for (const auto& figure : f.Label1) {
      if (!isNumber(figure.caption())) fail << "figure '" << figure.caption() << "'; ";
    }
    if (host_.busy) fail << "busy pointer left on; ";

    const auto tableUnchanged = [&] {
      // Slots above blockCount are checked to be empty above.
      for (int slot = 1; slot <= std::min<int>(f.blockCount, 199); ++slot) {
        if (!(f.BlockTable(slot) == before.slots[static_cast<std::size_t>(slot - 1)])) return false;
      }
      return true;
    };
    // The press at 199 blocks raises blockCount to 200 without adding a block. Later presses at
    // 200 must not beep again.
    const bool limitHit = f.blockCount == 200 && before.blockCount == 199;
    if (!limitHit && host_.beeps != before.beeps) fail << "a beep without the limit; ";

    const bool newGame = random_.drawn != before.numbersDrawn;
    if (newGame) {
      if (random_.drawn != before.numbersDrawn + 4) fail << "a new game draws four numbers; ";
      ++games_;
      if (f.blockCount != 6) fail << "new game with blockCount " << f.blockCount << "; ";
      if (f.ColourArea != initialAreas(f)) fail << "initial totals; ";
      total_ = sumOf(f.ColourArea);
    } else if (limitHit) {
      if (host_.beeps != before.beeps + 1 || f.Label2.caption() != "Limit!! ") fail << "limit reaction; ";
      if (f.ColourArea != before.areas || f.nextColour != before.nextColour || !tableUnchanged()) {
        fail << "limit changed the game; ";
      }
      ++limits_;
    } else if (f.blockCount == before.blockCount + 1) {
      ++cuts_;
      const game::Block& added = f.BlockTable(f.blockCount);
      // The next colour before the cut names the receiver: 9 is colour 0, 14 is colour 5, and
      // after 14 comes 9 again.
      const auto receiver = static_cast<std::size_t>(before.nextColour - 9);
      // The full width and height are moved, without the unit taken off in the initial totals: a
      // block from 340 to 345 and 100 to 180 moves 5 * 80 = 400.
      const double moved = static_cast<double>(added.right - added.left) * (added.bottom - added.top);
      if (added.colour != static_cast<float>(receiver)) fail << "new block colour; ";
      if (f.nextColour != (before.nextColour == 14 ? 9 : before.nextColour + 1)) fail << "nextColour step; ";
      if (f.ColourArea[receiver] != before.areas[receiver] + moved) fail << "area received; ";
      // What the receiver gains must be taken off elsewhere, so the sum stays what the last layout
      // gave.
      if (sumOf(f.ColourArea) != total_) fail << "totals' sum changed by a cut; ";
    } else {
      if (f.blockCount != before.blockCount) fail << "blockCount jumped; ";
      if (f.ColourArea != before.areas) fail << "totals changed without a cut; ";
      if (f.nextColour != before.nextColour) fail << "nextColour changed without a cut; ";
      if (!tableUnchanged()) fail << "table changed without a cut; ";
    }
    const bool tiled = supportedBoard(f);
    if (tiled) {
      // After a new game the old table says nothing about the present one, so all pairs are
      // compared; otherwise the changed blocks suffice.
      const auto tiles = TilesByArea(f, tiledBefore_ && !newGame ? &before.slots : nullptr);
      if (!tiles) fail << tiles.message() << "; ";
    }
    tiledBefore_ = tiled;
    // The coverage raster now and then; the area test above already decides.
    if (++events_ % 250 == 0) {
      const auto raster = coverage();
      if (!raster) fail << raster.message() << "; ";
    }
    const std::string failure = fail.str();
    return failure.empty() ? failure : what + ": " + failure;
  }

  std::mt19937_64 rng_;
  FakeHost host_;
  ScriptedRandom random_;
  // Declared after host_ and random_, because members are built in this order and the form is
  // given both.
  game::Form1 form_{host_, random_};
  int width_ = 451;
  int height_ = 353;
  int games_ = 0;
  int cuts_ = 0;
  int events_ = 0;
  int limits_ = 0;
  bool tiledBefore_ = false;  // the table before this event was checked to tile the board
  double total_ = 0;
};

TEST(RandomPlay, InvariantsHoldAfterEveryEvent) {
  const std::uint64_t base = baseSeed();
  std::cout << "[ property ] base seed " << base << " (PORTENO_PROPERTY_SEED repeats it)\n";
  constexpr int kSessions = 20;
  constexpr int kEventsPerSession = 1000;
  int games = 0;
  int cuts = 0;
  int limits = 0;
  // The last session always plays the same fixed seed.
  for (int session = 0; session <= kSessions; ++session) {
    const std::uint64_t seed = session == kSessions ? kFixedSeed : base + static_cast<std::uint64_t>(session);
    // Sessions 0, 4, 8, 12, 16 and 20 are marathons, so the fixed seed plays one as well. From 6
    // blocks it takes 193 cuts and one more press to reach 200.
    const bool marathon = session % 4 == 0;
    SCOPED_TRACE(::testing::Message() << "session seed " << seed << (marathon ? " (marathon)" : ""));
    RandomPlay play(seed);
    for (int event = 0; event < kEventsPerSession; ++event) {
      const std::string failure = play.step(marathon);
      ASSERT_EQ(failure, "") << "event " << event;
    }
    ASSERT_TRUE(play.coverage());
    games += play.games();
    cuts += play.cuts();
    limits += play.limits();
  }
  std::cout << "[ property ] " << games << " games, " << cuts << " cuts, " << limits << " limits hit\n";
  // The fifteen other sessions of 1000 events start a new game with a chance of about 0.15 an
  // event, which gives some 2250 games on average.
  EXPECT_GE(games, 2000);
  EXPECT_GE(limits, 1);
}

}  // namespace
