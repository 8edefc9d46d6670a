// SPDX-License-Identifier: GPL-3.0-or-later
// Language profile builder: turns sample texts of one language into profile weights of
// the same form as a normalized document vector.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/profile.h"
#include "engine/records.h"

namespace tessaly {

// Weights below this many parts per million are dropped from a built profile. A language
// profile should hold about 1,000 non-zero slots; samples of 20,000 to 30,000 words (the
// project's) hold only some 400 to 600 distinct letter pairs, each occurrence weighing
// about 10 ppm, so any floor above that would only make the profiles sparser still. At
// 5 ppm the floor keeps every pair the samples use today and starts to drop pairs seen
// once (names, typing errors) only when the samples grow beyond some 200,000 letter pairs.
inline constexpr int32_t kDefaultProfileFloor = 5;

// Letter-pair counts summed over the sample documents of one language.
struct ProfileCounts {
  std::array<int64_t, kBigramSlots> counts{};
  int documents = 0;  // documents added
  int64_t pairs = 0;  // pairs counted in all of them
};

// Adds the pair counts of a document whose sentences are filled and whose vectors are
// still zero. Counting is countBigrams itself, except that the pairs pooled under «yy»
// (punctuation, digits next to letters) are left out: they are not a property of the
// language, and a profile holding them would take them away from every document.
void addDocumentCounts(DocumentRecord& document, ProfileCounts& counts);

// Reads a plain-text sample file with the plain-text reader and adds its counts.
// Returns false, adding nothing, when the file cannot be opened.
bool addSampleFile(const std::string& path, ProfileCounts& counts);

// The counts scaled to parts per million (w × (1,000,000 / sum), double precision,
// truncated, as normalizeVectors does), weights below floor set to 0, and, when that
// removed any, the rest scaled the same way again. All zero when nothing was counted.
BigramVector profileWeights(const ProfileCounts& counts, int32_t floor);

struct ProfileBuild {
  bool ok = false;
  std::string error;  // set when ok is false
  LanguageProfile profile;
};

// Builds a profile from sample files (every one must be readable; at least one file).
ProfileBuild buildProfile(const std::vector<std::string>& samplePaths, int32_t floor,
                          int32_t languageFlag);

// A pair name for a slot: the lower-case bytes (ISO-8859-1) of its two classes, e.g. "en"
// for slot 4 × 57 + 13. REQUIRES: 0 <= slot < kBigramSlots.
std::string slotPairName(int slot);

struct SlotWeight {
  int slot;
  int32_t weight;
};

// The count largest non-zero weights, largest first (ties by slot number).
std::vector<SlotWeight> largestWeights(const BigramVector& weights, std::size_t count);

}  // namespace tessaly
