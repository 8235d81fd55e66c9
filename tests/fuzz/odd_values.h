// The coordinates a press may carry that no mouse sends: the fuzz target
// picks from them and the corpus generator writes the index it picked.
#pragma once

#include <cstddef>
#include <limits>

namespace fuzz {

inline constexpr double kOddValues[] = {std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::max(),
                                        -std::numeric_limits<double>::max(),
                                        std::numeric_limits<double>::denorm_min(),
                                        -0.0,
                                        32767.5,
                                        32768.0,
                                        -32768.5,
                                        -32769.0,
                                        2147483648.0,
                                        -2147483649.0,
                                        1.0e8 + 0.5,
                                        -1.0e300,
                                        65536.0};
inline constexpr std::size_t kOddCount = sizeof kOddValues / sizeof kOddValues[0];

}  // namespace fuzz
