// The uniform random numbers behind each new layout.
#include "forms/random.h"

#include <chrono>

namespace forms {

namespace {

// The run's sequence starts from its seed scrambled, so game 2's number is not
// the first layout's own first draw.
std::uint64_t scrambled(std::uint64_t seed) {
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

void ClockRandom::seedFromClock() {
  if (fixedSeed_) {
    engine_.seed(*fixedSeed_);
    run_.seed(scrambled(*fixedSeed_));
    pending_ = *fixedSeed_;
    return;
  }
  const auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  engine_.seed(now);
  run_.seed(scrambled(now));
}

void ClockRandom::beginLayout() {
  const std::uint64_t number = pending_ ? *pending_ : run_();
  pending_.reset();
  current_ = number;
  engine_.seed(number);
}

double ClockRandom::next() {
  // 53 random bits: every value is exact and strictly below 1.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace forms
