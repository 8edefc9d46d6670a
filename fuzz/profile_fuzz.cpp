// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the profile file reader: any file content must read without fault, and
// the profile it gives must go through matching, subtraction and scoring safely.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "engine/bigram.h"
#include "engine/profile.h"
#include "engine/scoring.h"

namespace {

// The two scratch files of this process, removed when the fuzzer exits.
struct ScratchFiles {
  std::string base;
  ScratchFiles() {
    std::random_device random;
    base = (std::filesystem::temp_directory_path() /
            ("tessaly-profile-fuzz-" + std::to_string(random())))
               .string();
  }
  ~ScratchFiles() {
    std::error_code ignored;
    std::filesystem::remove(base + ".in", ignored);
    std::filesystem::remove(base + ".out", ignored);
  }
};

std::string scratchPath(const char* suffix) {
  static const ScratchFiles files;
  return files.base + suffix;
}

void appendSentence(tessaly::DocumentRecord& document, const char* text) {
  auto sentence = std::make_unique<tessaly::SentenceRecord>();
  sentence->text = text;
  sentence->next = std::move(document.firstSentence);  // order does not matter here
  document.firstSentence = std::move(sentence);
  ++document.sentenceCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = scratchPath(".in");
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  tessaly::LanguageProfile profile;
  if (tessaly::readProfileFile(input, profile) != 1) std::abort();

  // Writing what was read must give back the first 13004 bytes of a full-length file.
  if (size >= tessaly::kProfileFileSize) {
    const std::string copy = scratchPath(".out");
    if (tessaly::writeProfileFile(copy, profile) != 1) std::abort();
    std::ifstream in(copy, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != tessaly::kProfileFileSize ||
        std::memcmp(bytes.data(), data, tessaly::kProfileFileSize) != 0) {
      std::abort();
    }
  }

  auto document = std::make_unique<tessaly::DocumentRecord>("fuzz");
  appendSentence(*document, "Die Katze schl\xE4" "ft auf dem warmen Ofen.");
  appendSentence(*document, "The quick brown fox jumps over the lazy dog!");
  appendSentence(*document, "| [ | [ 12 34");
  tessaly::countBigrams(*document);
  tessaly::normalizeVectors(*document);
  const int32_t match = tessaly::profileMatch(document->vector, profile);
  (void)tessaly::chooseIndexLanguage(document->vector, profile, profile);
  tessaly::subtractProfile(*document, profile);
  // Matching after subtraction and scoring against the profile itself reach the wide
  // sums that extreme weights produce.
  (void)tessaly::profileMatch(document->vector, profile);
  tessaly::DocumentRecord reference;
  reference.vector = profile.weights;
  tessaly::vectorOverlapScore(*document, reference);
  tessaly::scoreSentences(*document, reference);
  tessaly::rankSentences(*document);
  tessaly::quarterThreshold(*document);
  for (int32_t w : document->vector) {
    if (w == 1 || w < 0) std::abort();  // subtraction leaves 0 or at least 2
  }
  (void)match;
  return 0;
}
