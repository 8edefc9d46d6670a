// SPDX-License-Identifier: GPL-3.0-or-later
// Language profiles: the profile file, the match of a vector against a profile, the
// language choice of the index build and the subtraction of the language background.
#include "engine/profile.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/arithmetic.h"
#include "platform/files.h"

namespace tessaly {
namespace {

constexpr int kProfileWords = 2 + kBigramSlots;  // version, dimension, weights

// The int32 words of a profile in file order.
int32_t& profileWord(LanguageProfile& profile, int index) {
  if (index == 0) return profile.version;
  if (index == 1) return profile.dimension;
  return profile.weights[index - 2];
}

int32_t profileWord(const LanguageProfile& profile, int index) {
  return profileWord(const_cast<LanguageProfile&>(profile), index);
}

// Replaces byte `position` (0 = least significant) of a little-endian int32, keeping the
// other three: a file that ends inside a word changes only the bytes it holds, as reading
// the file straight into the buffer on a little-endian machine would.
int32_t withByte(int32_t word, int position, unsigned char byte) {
  uint32_t bits = static_cast<uint32_t>(word);
  const int shift = 8 * position;
  bits = (bits & ~(uint32_t{0xFF} << shift)) | (uint32_t{byte} << shift);
  return static_cast<int32_t>(bits);
}

}  // namespace

int readProfileFile(const std::string& path, LanguageProfile& profile) {
  // Read/update mode on purpose: a profile the user cannot write is not used.
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (file == nullptr) return 0;
  // Small chunks: the search and index workers run on small stacks.
  unsigned char chunk[256];
  std::size_t offset = 0;
  while (offset < kProfileFileSize) {
    const std::size_t wanted = std::min(sizeof chunk, kProfileFileSize - offset);
    const std::size_t count = std::fread(chunk, 1, wanted, file);
    for (std::size_t i = 0; i < count; ++i, ++offset) {
      int32_t& word = profileWord(profile, static_cast<int>(offset / 4));
      word = withByte(word, static_cast<int>(offset % 4), chunk[i]);
    }
    if (count < wanted) break;
  }
  std::fclose(file);
  return 1;
}

int writeProfileFile(const std::string& path, const LanguageProfile& profile) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  bool written = true;
  for (int index = 0; index < kProfileWords && written; ++index) {
    // Byte by byte, least significant first, whatever the host's byte order.
    const uint32_t bits = static_cast<uint32_t>(profileWord(profile, index));
    unsigned char bytes[4];
    for (int position = 0; position < 4; ++position) {
      bytes[position] = static_cast<unsigned char>(bits >> (8 * position));
    }
    written = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
  }
  const bool closed = std::fclose(file) == 0;
  return written && closed ? 1 : 0;
}

int32_t profileMatch(const BigramVector& vector, const BigramVector& profile) {
  // 64-bit sums: with profile weights near 1,000,000 both fit in int32, but a profile
  // file is used as it is and its weights may be anything.
  int64_t sum = 0;
  int64_t overlap = 0;
  for (int slot = 0; slot < kBigramSlots; ++slot) {
    const int64_t p = profile[slot];
    if (p == 0) continue;
    const int64_t v = vector[slot];
    sum += p < 0 ? -p : p;
    overlap += v >= 0 ? std::min(p, v) : -std::max(p, v);
  }
  if (sum == 0) sum = kWeightScale;
  // Product first, then the division, both in double: a vector equal to the profile
  // gives exactly 1,000,000.
  return truncateToInt32(static_cast<double>(overlap) * kWeightScale /
                         static_cast<double>(sum));
}

void subtractProfile(DocumentRecord& document, const LanguageProfile& profile) {
  const BigramVector& background = profile.weights;
  // With background weights in 0..INT32_MAX-1 (every real profile), w - p <= 1 is the
  // same test as w <= p + 1, and w - p cannot overflow when it is above 1: the plain
  // int32 form is exact and vectorizes. It runs over all 3249 slots of every sentence.
  bool ordinary = true;
  for (int32_t p : background) {
    ordinary = ordinary && p >= 0 && p < std::numeric_limits<int32_t>::max();
  }
  auto subtract = [&background, ordinary](BigramVector& vector) {
    if (ordinary) {
      for (int slot = 0; slot < kBigramSlots; ++slot) {
        const int32_t w = vector[slot];
        const int32_t p = background[slot];
        vector[slot] = w > p + 1 ? w - p : 0;
      }
      return;
    }
    for (int slot = 0; slot < kBigramSlots; ++slot) {
      // 64-bit difference: a hand-made profile with extreme weights must not wrap.
      const int64_t reduced = int64_t{vector[slot]} - background[slot];
      vector[slot] = reduced <= 1 ? 0 : saturateToInt32(reduced);
    }
  };
  subtract(document.vector);
  for (SentenceRecord* sentence = document.firstSentence.get(); sentence != nullptr;
       sentence = sentence->next.get()) {
    subtract(sentence->vector);
  }
}

int32_t chooseIndexLanguage(const BigramVector& documentVector,
                            const LanguageProfile& primary, const LanguageProfile& secondary) {
  const int64_t primaryMatch = profileMatch(documentVector, primary);
  const int64_t secondaryMatch = profileMatch(documentVector, secondary);
  // No overlap with either profile gives 1, unlike the summarizer's own choice.
  if (primaryMatch + secondaryMatch == 0 || secondaryMatch > primaryMatch) return 1;
  return 0;
}

std::string profileFilePath(const std::string& programFolder) {
  std::size_t cut = 0;
  for (std::size_t i = programFolder.size(); i > 0; --i) {
    if (platform::isPathSeparator(programFolder[i - 1])) {
      cut = i;
      break;
    }
  }
  return programFolder.substr(0, cut) + "tessaly.de";
}

}  // namespace tessaly
