// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions shared by the vector code: wide intermediate results back to the int32
// weights, scores and distances the records store.
#pragma once

#include <cstdint>
#include <limits>

namespace tessaly {

// A 64-bit result as int32; values outside the int32 range stick to its ends. Only
// vectors with extreme weights (a hand-made profile file) ever reach the ends.
constexpr int32_t saturateToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// A double truncated toward zero to int32; out-of-range values (and NaN, as 0) are kept
// in range instead of being undefined behaviour.
inline int32_t truncateToInt32(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace tessaly
