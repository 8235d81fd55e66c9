// The uniform random numbers behind each new layout.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace forms {

// Values in [0, 1). Injected so a test can hand a layout exact numbers.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void seedFromClock() = 0;
  virtual double next() = 0;
  // Called before the numbers of each new layout are drawn.
  virtual void beginLayout() {}
};

// The program's own generator. Each layout is dealt from a number of its own,
// so any game of a run can be named and dealt again; the numbers of the run's
// games come from a sequence of their own, so a fixed seed repeats the run.
class ClockRandom : public RandomSource {
 public:
  explicit ClockRandom(std::uint64_t seed = 0) : engine_(seed) {}
  void seedFromClock() override;
  void seed(std::uint64_t seed) { engine_.seed(seed); }
  // From now on seedFromClock() starts over from `seed`: the first layout is
  // layout `seed`, and the later ones follow from it, so a shared seed repeats the puzzles.
  void fixSeed(std::uint64_t seed) {
    fixedSeed_ = seed;
    engine_.seed(seed);
  }
  void beginLayout() override;
  double next() override;

  // The next layout dealt is layout `number` (the same board again, the day's
  // board); the ones after it go on with the run's sequence.
  void dealNext(std::uint64_t number) { pending_ = number; }
  // The number of the layout dealt last; none before the first.
  std::optional<std::uint64_t> layoutNumber() const { return current_; }

 private:
  std::mt19937_64 engine_;  // the draws of the layout in play
  std::mt19937_64 run_;     // the numbers of the run's later layouts
  std::optional<std::uint64_t> fixedSeed_;
  std::optional<std::uint64_t> pending_;
  std::optional<std::uint64_t> current_;
};

}  // namespace forms
