// SPDX-License-Identifier: GPL-3.0-or-later
// Language profile builder: sample texts to profile weights, and the names and ranking
// of profile slots used when showing a profile.
#include "retrieval/profilebuilder.h"

#include <algorithm>

#include "engine/bigram.h"
#include "textextract/readers.h"

namespace tessaly {
namespace {

// Pairs of this sentence that countBigrams pooled under «yy».
int64_t pooledPairs(const std::string& text) {
  int64_t pooled = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (bigramSlot(bytes[i - 1], bytes[i]) == kOtherPair) ++pooled;
  }
  return pooled;
}

// w × (1,000,000 / sum) in double, truncated: the scaling of normalizeVectors, on 64-bit
// counts so that any amount of sample text can be summed.
void scaleToMillion(std::array<int64_t, kBigramSlots>& weights) {
  int64_t sum = 0;
  for (int64_t w : weights) sum += w;
  if (sum <= 0) return;
  const double factor = static_cast<double>(kWeightScale) / static_cast<double>(sum);
  for (int64_t& w : weights) w = static_cast<int64_t>(static_cast<double>(w) * factor);
}

// The lower-case byte of a symbol class.
unsigned char classByte(int symbol) {
  if (symbol < 26) return static_cast<unsigned char>('a' + symbol);
  if (symbol <= 48) return static_cast<unsigned char>(0xE0 + symbol - 26);
  if (symbol <= 53) return static_cast<unsigned char>(0xF9 + symbol - 49);
  if (symbol == 54) return 0xDF;  // ß
  if (symbol == 55) return 0xFE;  // þ
  return 0xFF;                    // ÿ
}

}  // namespace

void addDocumentCounts(DocumentRecord& document, ProfileCounts& counts) {
  countBigrams(document);
  int64_t pooled = 0;
  for (const SentenceRecord* sentence = document.firstSentence.get(); sentence != nullptr;
       sentence = sentence->next.get()) {
    if (sentence->text.size() >= 2) pooled += pooledPairs(sentence->text);
  }
  for (int slot = 0; slot < kBigramSlots; ++slot) {
    counts.counts[slot] += document.vector[slot];
    counts.pairs += document.vector[slot];
  }
  // Only the pooled pairs leave «yy»; real «yy» pairs («Gyy», «Dyy») stay counted.
  counts.counts[kOtherPairSlot] -= pooled;
  counts.pairs -= pooled;
  ++counts.documents;
}

bool addSampleFile(const std::string& path, ProfileCounts& counts) {
  DocumentRecord document(path);
  if (readPlainSentences(document) != 1) return false;
  addDocumentCounts(document, counts);
  return true;
}

BigramVector profileWeights(const ProfileCounts& counts, int32_t floor) {
  std::array<int64_t, kBigramSlots> weights = counts.counts;
  scaleToMillion(weights);
  bool dropped = false;
  for (int64_t& w : weights) {
    if (w != 0 && w < floor) {
      w = 0;
      dropped = true;
    }
  }
  // Rescaled only when the floor removed weight: without a floor the profile stays
  // exactly the normalized vector of the samples.
  if (dropped) scaleToMillion(weights);
  BigramVector result{};
  // After scaling every weight lies in 0..1,000,000.
  for (int slot = 0; slot < kBigramSlots; ++slot) result[slot] = static_cast<int32_t>(weights[slot]);
  return result;
}

ProfileBuild buildProfile(const std::vector<std::string>& samplePaths, int32_t floor,
                          int32_t languageFlag) {
  ProfileBuild build;
  if (samplePaths.empty()) {
    build.error = "no sample files given";
    return build;
  }
  ProfileCounts counts;
  for (const std::string& path : samplePaths) {
    if (!addSampleFile(path, counts)) {
      build.error = "cannot read sample file " + path;
      return build;
    }
  }
  if (counts.pairs <= 0) {
    build.error = "the sample files hold no letter pairs";
    return build;
  }
  build.profile.weights = profileWeights(counts, floor);
  build.profile.languageFlag = languageFlag;
  build.ok = true;
  return build;
}

std::string slotPairName(int slot) {
  std::string name(2, ' ');
  name[0] = static_cast<char>(classByte(slot / kSymbolClasses));
  name[1] = static_cast<char>(classByte(slot % kSymbolClasses));
  return name;
}

std::vector<SlotWeight> largestWeights(const BigramVector& weights, std::size_t count) {
  std::vector<SlotWeight> ranked;
  for (int slot = 0; slot < kBigramSlots; ++slot) {
    if (weights[slot] != 0) ranked.push_back({slot, weights[slot]});
  }
  std::sort(ranked.begin(), ranked.end(), [](const SlotWeight& a, const SlotWeight& b) {
    return a.weight != b.weight ? a.weight > b.weight : a.slot < b.slot;
  });
  if (ranked.size() > count) ranked.resize(count);
  return ranked;
}

}  // namespace tessaly
