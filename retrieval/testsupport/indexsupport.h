// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the index, search and result file tests: a scratch folder that
// removes itself, whole-file reads, independent little-endian encoders for expected
// bytes, and hand-built records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/records.h"
#include "platform/testsupport/scratchfolder.h"

namespace tessaly::testing {

// A scratch folder that also gives its path as a program folder.
class IndexScratch : public ScratchFolder {
 public:
  IndexScratch() : ScratchFolder("index") {}
  // The folder with a trailing separator, as programFolder arguments carry it.
  std::string folder() const { return path().string() + "/"; }
};

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string le16(uint16_t v) {
  return std::string{static_cast<char>(v % 256), static_cast<char>(v / 256)};
}

inline std::string le32(int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  std::string out;
  for (int i = 0; i < 4; ++i, v /= 256) out.push_back(static_cast<char>(v % 256));
  return out;
}

// A counted text with its terminating zero, as path, id and sentence are stored.
inline std::string zText(const std::string& text) {
  return le16(static_cast<uint16_t>(text.size() + 1)) + text + std::string(1, '\0');
}

// A record with one sentence that is also its summary (first of sortedSentences).
inline std::unique_ptr<DocumentRecord> recordWithSummary(const std::string& path,
                                                         const std::string& summary) {
  auto record = std::make_unique<DocumentRecord>(path);
  record->firstSentence = std::make_unique<SentenceRecord>();
  record->firstSentence->text = summary;
  record->sentenceCount = 1;
  record->sortedSentences.push_back(RankedNode{0, record->firstSentence.get()});
  return record;
}

// The five index files at a base path, opened for appending as buildIndex opens them.
struct OpenIndexFiles {
  std::FILE* record = nullptr;
  std::FILE* inh = nullptr;
  std::FILE* idx = nullptr;
  std::FILE* wdx = nullptr;
  std::FILE* vec = nullptr;

  explicit OpenIndexFiles(const std::string& base) {
    record = std::fopen(base.c_str(), "a+b");
    inh = std::fopen((base + ".inh").c_str(), "a+b");
    idx = std::fopen((base + ".idx").c_str(), "a+b");
    wdx = std::fopen((base + ".wdx").c_str(), "a+b");
    vec = std::fopen((base + ".vec").c_str(), "a+b");
    for (std::FILE* f : {record, inh, idx, wdx, vec}) std::fseek(f, 0, SEEK_END);
  }
  ~OpenIndexFiles() {
    for (std::FILE* f : {record, inh, idx, wdx, vec}) std::fclose(f);
  }
};

}  // namespace tessaly::testing
