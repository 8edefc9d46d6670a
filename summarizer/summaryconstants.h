// SPDX-License-Identifier: GPL-3.0-or-later
// Thresholds and limits of summary selection and output, shared by both stages.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessaly {

// Two sentences whose match is strictly above this are near-duplicates.
inline constexpr int32_t kRedundancyThreshold = 800000;
// When more than this many successive partners are near-duplicates of a sentence, that
// sentence is marked too.
inline constexpr int kRedundancyRun = 3;
// A sentence whose weight in the slot of non-letter pairs («yy») is above this is junk
// (digits, punctuation, tables) and excluded from the first choice.
inline constexpr int32_t kJunkThreshold = 140000;
// Longer sentences are never chosen or written.
inline constexpr std::size_t kLongestSentence = 4000;
// Writing stops when this many bytes of output space or fewer remain.
inline constexpr int kOutputReserve = 20;
// A relative similarity whose divisor would be 0.
inline constexpr int32_t kUndefinedPercentage = 1000000;

}  // namespace tessaly
