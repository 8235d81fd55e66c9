// The uniform random numbers behind each new layout.
#include "forms/random.h"

#include <chrono>

namespace forms {

void ClockRandom::seedFromClock() {
  if (fixedSeed_) {
    engine_.seed(*fixedSeed_);
    return;
  }
  engine_.seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

double ClockRandom::next() {
  // 53 random bits: every value is exact and strictly below 1.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace forms
