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
};

// The program's own generator.
class ClockRandom : public RandomSource {
 public:
  explicit ClockRandom(std::uint64_t seed = 0) : engine_(seed) {}
  void seedFromClock() override;
  void seed(std::uint64_t seed) { engine_.seed(seed); }
  // From now on seedFromClock() starts over from `seed`, so a shared seed repeats the puzzles.
  void fixSeed(std::uint64_t seed) {
    fixedSeed_ = seed;
    engine_.seed(seed);
  }
  double next() override;

 private:
  std::mt19937_64 engine_;
  std::optional<std::uint64_t> fixedSeed_;
};

}  // namespace forms
