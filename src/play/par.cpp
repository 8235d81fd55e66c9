// The par by iterative deepening on the number of cuts. A block's place never
// changes how much area a cut can move, so the search works on sides and
// colours, with the six totals kept apart (the game counts them its own way),
// and keeps the rectangles only to name the clicks.
#include "play/par.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace play {

namespace {

constexpr int kColours = 6;
// A press needs this much room to every edge of its block.
constexpr int kMargin = 4;
constexpr int kSmallestSide = 2 * kMargin;
// The game's share of a colour, in 1/1200 of the board, and its band.
constexpr double kShareScale = 1200;
constexpr long long kSixth = 200;
constexpr long long kBand = 10;
constexpr int kNever = std::numeric_limits<int>::max() / 2;
// The words of an encoded position: next, cuts left, board area, six areas,
// the bound known from elsewhere, the block count; then five a block.
constexpr std::size_t kPositionHeader = 11;
constexpr std::size_t kBlockWords = 5;
constexpr std::size_t kMostBlocks = 1024;

// The share exactly as the game works it out, so the band's edges agree to the unit.
long long shareOf(long long area, double boardArea) {
  return static_cast<long long>(std::floor(static_cast<double>(area) * kShareScale / boardArea + 0.5));
}

struct Band {
  long long low = 1;
  long long high = 0;  // empty until measured
  bool empty() const { return low > high; }
};

Band bandOf(double boardArea) {
  Band band;
  if (!(boardArea > 0) || boardArea > 1e12) return band;
  const long long guessLow = static_cast<long long>((kSixth - kBand - 0.5) * boardArea / kShareScale);
  const long long guessHigh = static_cast<long long>((kSixth + kBand + 0.5) * boardArea / kShareScale);
  long long low = std::max(0LL, guessLow - 3);
  while (shareOf(low, boardArea) < kSixth - kBand) ++low;
  long long high = guessHigh + 3;
  while (high > 0 && shareOf(high, boardArea) > kSixth + kBand) --high;
  band.low = low;
  band.high = high;
  return band;
}

bool cuttable(int width, int height) { return width >= kSmallestSide && height >= kSmallestSide; }

struct Piece {
  int left;
  int top;
  int width;
  int height;
  int colour;
  int shortSide() const { return std::min(width, height); }
  int longSide() const { return std::max(width, height); }
  bool live() const { return cuttable(width, height); }
};

// Failed positions and the most cuts they were tried with, under a 128-bit
// fingerprint, in a table of fixed size: a full table forgets its shallowest.
class Memo {
 public:
  explicit Memo(std::size_t bytes) {
    std::size_t slots = 1;
    while (slots * 2 * sizeof(Entry) <= bytes) slots *= 2;
    if (slots * sizeof(Entry) > bytes) slots = 0;
    mask_ = slots == 0 ? 0 : slots - 1;
    slots_ = slots;
  }

  bool failed(std::uint64_t a, std::uint64_t b, int cuts) const {
    if (!table_) return false;
    for (std::size_t i = 0; i < kWays; ++i) {
      const Entry& e = table_[(a + i) & mask_];
      if (e.cuts != 0 && e.a == a && e.b == b) return e.cuts >= cuts;
    }
    return false;
  }

  void add(std::uint64_t a, std::uint64_t b, int cuts) {
    if (slots_ == 0) return;
    if (!table_) table_ = std::make_unique<Entry[]>(slots_);
    Entry* weakest = nullptr;
    for (std::size_t i = 0; i < kWays; ++i) {
      Entry& e = table_[(a + i) & mask_];
      if (e.cuts != 0 && e.a == a && e.b == b) {
        e.cuts = std::max(e.cuts, cuts);
        return;
      }
      if (!weakest || e.cuts < weakest->cuts) weakest = &e;
    }
    if (weakest->cuts <= cuts) *weakest = Entry{a, b, cuts};
  }

 private:
  struct Entry {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    int cuts = 0;
  };
  static constexpr std::size_t kWays = 4;
  std::unique_ptr<Entry[]> table_;
  std::size_t slots_ = 0;
  std::size_t mask_ = 0;
};

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 29;
  return h;
}

class Search {
 public:
  Search(const ParPosition& position, const ParLimits& limits)
      : areas_(position.areas),
        band_(bandOf(position.boardArea)),
        turn_(position.next),
        limits_(limits),
        memo_(limits.memoBytes) {
    for (const ParBlock& b : position.blocks) {
      const Piece piece{b.left, b.top, b.right - b.left, b.bottom - b.top, b.colour};
      if (piece.live()) pieces_.push_back(piece);
    }
  }

  bool solved() const {
    if (band_.empty()) return false;
    return std::all_of(areas_.begin(), areas_.end(), [this](long long a) { return inBand(a); });
  }

  bool anyCutNow() const {
    return std::any_of(pieces_.begin(), pieces_.end(),
                       [this](const Piece& p) { return p.live() && p.colour != turn_; });
  }

  // No cut ever moves more than this: pieces only get smaller.
  long long largestMove() const {
    long long most = 0;
    for (const Piece& p : pieces_)
      if (p.live()) most = std::max(most, static_cast<long long>(p.longSide() - kMargin) * p.shortSide());
    return most;
  }

  // Cuts still needed at least: each short colour must wait for enough of its
  // own turns, each long colour be cut from often enough.
  int lowerBound(long long most) const { return lowerBound(areas_, turn_, most); }

  int lowerBound(const std::array<long long, kColours>& areas, int turn, long long most) const {
    if (band_.empty()) return kNever;
    int bound = 0;
    int takes = 0;
    int gives = 0;
    for (int c = 0; c < kColours; ++c) {
      const long long a = areas[static_cast<std::size_t>(c)];
      if (a < band_.low) {
        if (most <= 0) return kNever;
        const long long times = (band_.low - a + most - 1) / most;
        const long long wait = (c - turn + kColours) % kColours;
        const long long need = wait + kColours * (times - 1) + 1;
        bound = std::max<long long>(bound, std::min<long long>(need, kNever));
        gives += static_cast<int>(std::min<long long>(times, kNever / 8));
      } else if (a > band_.high) {
        if (most <= 0) return kNever;
        takes += static_cast<int>(std::min<long long>((a - band_.high + most - 1) / most, kNever / 8));
      }
    }
    return std::max({bound, takes, gives});
  }

  // One colour's share of the bound: the cuts it needs at least, the takes
  // and gives it needs; `never` when no cut can mend it.
  struct Term {
    long long need = 0;
    long long takes = 0;
    long long gives = 0;
    bool inBand = true;
    bool never = false;
  };

  Term termOf(int c, long long a, int turn, long long most) const {
    Term t;
    if (a >= band_.low && a <= band_.high) return t;
    t.inBand = false;
    if (most <= 0 || band_.empty()) {
      t.never = true;
      return t;
    }
    if (a < band_.low) {
      const long long times = (band_.low - a + most - 1) / most;
      t.need = (c - turn + kColours) % kColours + kColours * (times - 1) + 1;
      t.gives = times;
    } else {
      t.takes = (a - band_.high + most - 1) / most;
    }
    return t;
  }

  static Term joined(const Term& a, const Term& b) {
    return {std::max(a.need, b.need), a.takes + b.takes, a.gives + b.gives, a.inBand && b.inBand,
            a.never || b.never};
  }

  static long long boundOf(const Term& t) { return t.never ? kNever : std::max({t.need, t.takes, t.gives}); }

  // The depths into piece `p` that can pass the bound with `left` cuts to go
  // after this one: each term's own limit narrows the area moved to a range,
  // so only the depths inside it are tried (each still checked in full).
  std::pair<int, int> depthsWorthTrying(const Piece& p, const Term& rest, int left, int next,
                                        long long most) const {
    const long long takes = left - rest.takes;  // what c and the turn's colour may still add
    const long long gives = left - rest.gives;
    if (takes < 0 || gives < 0 || rest.need > left || most <= 0) return {1, 0};
    const long long giver = areas_[static_cast<std::size_t>(p.colour)];
    const long long taker = areas_[static_cast<std::size_t>(turn_)];
    // Given to the turn's colour now, it waits a whole lap for its next turn.
    const long long takerTurns = std::min<long long>(left / kColours, gives);
    const long long wait = (p.colour - next + kColours) % kColours;
    const long long giverTurns =
        std::min<long long>(left >= wait + 1 ? (left - wait - 1) / kColours + 1 : 0, gives);
    const long long lowest =
        std::max(band_.low - taker - takerTurns * most, giver - band_.high - takes * most);
    const long long highest =
        std::min(band_.high - taker + takes * most, giver - band_.low + giverTurns * most);
    const long long s = p.shortSide();
    const long long first = std::max<long long>(kMargin, lowest <= 0 ? 0 : (lowest + s - 1) / s);
    const long long last = std::min<long long>(p.longSide() - kMargin, highest < 0 ? -1 : highest / s);
    return {static_cast<int>(first), static_cast<int>(std::max<long long>(last, first - 1))};
  }

  // Whether a solution of at most `cuts` cuts exists; `path_` holds it then.
  bool solve(int cuts, std::uint64_t budget) {
    budget_ = budget;
    aborted_ = false;
    path_.clear();
    return search(cuts);
  }

  bool aborted() const { return aborted_; }
  std::uint64_t nodes() const { return nodes_; }
  const std::vector<ParClick>& path() const { return path_; }

 private:
  bool inBand(long long a) const { return a >= band_.low && a <= band_.high; }

  bool outOfTime() {
    ++nodes_;
    if ((nodes_ & 255U) != 1) return aborted_;
    if (limits_.stop && limits_.stop->load(std::memory_order_relaxed)) aborted_ = true;
    if (budget_ != 0 && nodes_ >= budget_) aborted_ = true;
    return aborted_;
  }

  void key(std::uint64_t& a, std::uint64_t& b) {
    codes_.clear();
    for (const Piece& p : pieces_)
      if (p.live())
        codes_.push_back(static_cast<std::uint32_t>(p.shortSide()) |
                         static_cast<std::uint32_t>(p.longSide()) << 12 |
                         static_cast<std::uint32_t>(p.colour) << 24);
    std::sort(codes_.begin(), codes_.end());
    a = 0x243f6a8885a308d3ULL;
    b = 0x13198a2e03707344ULL ^ static_cast<std::uint64_t>(turn_);
    for (const long long v : areas_) {
      a = mix(a, static_cast<std::uint64_t>(v));
      b = mix(b ^ 0xa4093822299f31d0ULL, static_cast<std::uint64_t>(v) * 0x9e3779b97f4a7c15ULL);
    }
    for (const std::uint32_t code : codes_) {
      a = mix(a, code);
      b = mix(b ^ 0x082efa98ec4e6c89ULL, static_cast<std::uint64_t>(code) << 17 | 0x5bd1U);
    }
    a = mix(a, static_cast<std::uint64_t>(turn_) + 1);
  }

  // The area moved by the one cut that can still finish it from piece `p`,
  // or -1 when none can.
  long long finishingMove(const Piece& p) const {
    const int c = p.colour;
    for (int k = 0; k < kColours; ++k)
      if (k != c && k != turn_ && !inBand(areas_[static_cast<std::size_t>(k)])) return -1;
    const long long giver = areas_[static_cast<std::size_t>(c)];
    const long long taker = areas_[static_cast<std::size_t>(turn_)];
    const long long lowest = std::max(band_.low - taker, giver - band_.high);
    const long long highest = std::min(band_.high - taker, giver - band_.low);
    const long long s = p.shortSide();
    const long long first = std::max<long long>(kMargin, (std::max(lowest, 0LL) + s - 1) / s);
    const long long last = std::min<long long>(p.longSide() - kMargin, highest < 0 ? -1 : highest / s);
    return first <= last ? first : -1;
  }

  bool search(int cuts) {
    if (outOfTime()) return false;
    const long long most = largestMove();
    if (lowerBound(most) > cuts) return false;
    std::uint64_t ka = 0;
    std::uint64_t kb = 0;
    if (cuts >= 2) {
      key(ka, kb);
      if (memo_.failed(ka, kb, cuts)) return false;
    }
    const int next = (turn_ + 1) % kColours;
    // After a cut from colour c only c and the turn's colour change: the other
    // colours' part of the bound is worked out once.
    std::array<Term, kColours> after;
    for (int k = 0; k < kColours; ++k)
      after[static_cast<std::size_t>(k)] = termOf(k, areas_[static_cast<std::size_t>(k)], next, most);
    std::array<Term, kColours> others;
    for (int c = 0; c < kColours; ++c) {
      Term rest;
      for (int k = 0; k < kColours; ++k)
        if (k != c && k != turn_) rest = joined(rest, after[static_cast<std::size_t>(k)]);
      others[static_cast<std::size_t>(c)] = rest;
    }
    const std::size_t count = pieces_.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Piece p = pieces_[i];
      if (!p.live() || p.colour == turn_) continue;
      const int s = p.shortSide();
      const auto c = static_cast<std::size_t>(p.colour);
      const auto t = static_cast<std::size_t>(turn_);
      if (cuts == 1) {
        const long long depth = finishingMove(p);
        if (depth < 0) continue;
        path_.push_back(clickAt(p, static_cast<int>(depth)));
        return true;
      }
      const Term& rest = others[c];
      if (rest.never) continue;
      const auto [first, last] = depthsWorthTrying(p, rest, cuts - 1, next, most);
      for (int d = first; d <= last; ++d) {
        const long long moved = static_cast<long long>(s) * d;
        const Term now = joined(rest, joined(termOf(p.colour, areas_[c] - moved, next, most),
                                             termOf(turn_, areas_[t] + moved, next, most)));
        if (!now.inBand && boundOf(now) > cuts - 1) continue;
        areas_[c] -= moved;
        areas_[t] += moved;
        bool found = false;
        if (now.inBand) {
          path_.push_back(clickAt(p, d));
          found = true;
        } else {
          path_.push_back(clickAt(p, d));
          cut(i, d);
          turn_ = next;
          found = search(cuts - 1);
          turn_ = static_cast<int>(t);
          pieces_.pop_back();
          pieces_[i] = p;
          if (!found) path_.pop_back();
        }
        areas_[c] += moved;
        areas_[t] -= moved;
        if (found) return true;
        if (aborted_) return false;
      }
    }
    if (cuts >= 2 && !aborted_) memo_.add(ka, kb, cuts);
    return false;
  }

  static ParClick clickAt(const Piece& p, int depth) {
    return clickFor(ParBlock{p.left, p.top, p.left + p.width, p.top + p.height, p.colour}, depth);
  }

  // The left (upper) part takes the turn's colour; it goes last so undoing is a pop.
  void cut(std::size_t i, int d) {
    Piece& p = pieces_[i];
    Piece added = p;
    added.colour = turn_;
    if (p.width > p.height) {
      added.width = d;
      p.left += d;
      p.width -= d;
    } else {
      added.height = d;
      p.top += d;
      p.height -= d;
    }
    pieces_.push_back(added);
  }

  std::vector<Piece> pieces_;
  std::array<long long, kColours> areas_;
  Band band_;
  int turn_;
  const ParLimits& limits_;
  Memo memo_;
  std::vector<ParClick> path_;
  std::vector<std::uint32_t> codes_;
  std::uint64_t nodes_ = 0;
  std::uint64_t budget_ = 0;
  bool aborted_ = false;
};

ParResult known(ParResult::State state, int low, int high = 0, std::vector<ParClick> clicks = {}) {
  ParResult r;
  r.state = state;
  r.low = low;
  r.high = high;
  r.clicks = std::move(clicks);
  return r;
}

// A few thousand positions looked at for any solution longer than the one being
// ruled out, so an open range has an upper end.
constexpr std::uint64_t kProbeNodes = 4000;

}  // namespace

ParClick clickFor(const ParBlock& block, int depth) {
  const int width = block.right - block.left;
  const int height = block.bottom - block.top;
  if (width > height) return {block.left + depth, block.top + height / 2};
  return {block.left + width / 2, block.top + depth};
}

std::vector<std::int32_t> encodePosition(const ParPosition& position) {
  std::vector<std::int32_t> words;
  words.reserve(kPositionHeader + position.blocks.size() * kBlockWords);
  words.push_back(position.next);
  words.push_back(position.cutsLeft);
  words.push_back(static_cast<std::int32_t>(std::clamp(position.boardArea, -2e9, 2e9)));
  for (const long long a : position.areas)
    words.push_back(static_cast<std::int32_t>(std::clamp(a, -2000000000LL, 2000000000LL)));
  words.push_back(position.atLeast);
  words.push_back(static_cast<std::int32_t>(position.blocks.size()));
  for (const ParBlock& b : position.blocks) {
    words.push_back(b.left);
    words.push_back(b.top);
    words.push_back(b.right);
    words.push_back(b.bottom);
    words.push_back(b.colour);
  }
  return words;
}

std::optional<ParPosition> decodePosition(const std::int32_t* words, std::size_t count) {
  if (!words || count < kPositionHeader) return std::nullopt;
  ParPosition position;
  position.next = words[0];
  position.cutsLeft = words[1];
  position.boardArea = words[2];
  for (std::size_t k = 0; k < position.areas.size(); ++k) position.areas[k] = words[3 + k];
  position.atLeast = words[kPositionHeader - 2];
  const std::int32_t blocks = words[kPositionHeader - 1];
  if (position.next < 0 || position.next >= kColours || position.cutsLeft < 0 || position.atLeast < 0 ||
      position.atLeast > position.cutsLeft || static_cast<std::size_t>(position.cutsLeft) > kMostBlocks ||
      blocks < 0 || static_cast<std::size_t>(blocks) > kMostBlocks ||
      count != kPositionHeader + static_cast<std::size_t>(blocks) * kBlockWords)
    return std::nullopt;
  for (std::int32_t i = 0; i < blocks; ++i) {
    const std::int32_t* w = words + kPositionHeader + static_cast<std::size_t>(i) * kBlockWords;
    constexpr std::int32_t kFar = 1 << 20;
    for (std::size_t j = 0; j < 4; ++j)
      if (w[j] < -kFar || w[j] > kFar) return std::nullopt;
    if (w[4] < 0 || w[4] >= kColours) return std::nullopt;
    position.blocks.push_back({w[0], w[1], w[2], w[3], w[4]});
  }
  return position;
}

ParResult quickPar(const ParPosition& position) {
  const ParLimits none;
  Search search(position, none);
  if (search.solved()) return known(ParResult::State::Solved, 0, 0);
  const int bound = std::max(1, search.lowerBound(search.largestMove()));
  if (position.cutsLeft <= 0 || !search.anyCutNow() || bound > position.cutsLeft)
    return known(ParResult::State::Unsolvable, 0);
  return known(ParResult::State::Open, bound);
}

ParResult solvePar(const ParPosition& position, const ParLimits& limits) {
  ParResult result = quickPar(position);
  if (result.state != ParResult::State::Open) return result;
  Search search(position, limits);
  const auto tell = [&limits](const ParResult& r) {
    if (limits.progress) limits.progress(r);
  };
  const int first = std::max(result.low, position.atLeast);
  for (int cuts = first; cuts <= position.cutsLeft; ++cuts) {
    result.low = cuts;
    if (cuts > first && result.high == 0) {
      // Before ruling out `cuts`, a short look for any longer solution.
      for (int longer = cuts + 1; longer <= std::min(position.cutsLeft, cuts + 6); ++longer) {
        const std::uint64_t budget = search.nodes() + kProbeNodes;
        if (search.solve(longer, budget)) {
          result.high = longer;
          result.clicks = search.path();
          break;
        }
        if (limits.stop && limits.stop->load()) break;
      }
    }
    if (cuts > first) tell(result);
    const std::uint64_t budget = limits.nodes == 0 ? 0 : limits.nodes;
    if (search.solve(cuts, budget)) {
      result = known(ParResult::State::Proven, cuts, cuts, search.path());
      result.nodes = search.nodes();
      return result;
    }
    result.nodes = search.nodes();
    if (search.aborted()) return result;
    if (result.high == cuts + 1) {
      result.low = cuts + 1;
      result.state = ParResult::State::Proven;
      return result;
    }
  }
  result = known(ParResult::State::Unsolvable, 0);
  result.nodes = search.nodes();
  return result;
}

}  // namespace play
