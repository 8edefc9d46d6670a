// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: Index over damaged index files, opened (checked) and searched with a
// fixed query vector, the hits written as a result file. The input is split as for
// find_similar_fuzz, with one more leading byte: ".inh" holds that many 12-byte entries.
// A DB that opens must give sane hits and a complete result file; one that does not
// must say why and name a file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "fuzz/fuzzfiles.h"
#include "retrieval/index.h"
#include "retrieval/resultfile.h"

namespace {

using tessaly::fuzzing::writeFile;

struct Scratch {
  std::filesystem::path folder;
  std::string base;
  std::string result;
  tessaly::BigramVector query{};

  Scratch() {
    folder = std::filesystem::temp_directory_path() /
             ("index_search_fuzz-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    base = (folder / "db").string();
    result = (folder / "RankOutput.xml").string();
    // A query over every tenth slot, so slot lists of any content share some.
    for (std::size_t slot = 0; slot < query.size(); slot += 10) query[slot] = 300;
  }
};

const Scratch& scratch() {
  static const Scratch instance;
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Scratch& s = scratch();
  if (size < 5) return 0;
  const size_t inhEntries = data[0];
  tessaly::fuzzing::writeIndexFiles(s.base, data + 1, size - 1);
  const std::string inh(12 * inhEntries, '\0');
  writeFile(s.base + ".inh", reinterpret_cast<const uint8_t*>(inh.data()), inh.size());

  tessaly::Index index(s.base, tessaly::IndexOptions{s.folder.string() + "/", 1});
  const tessaly::Status opened = index.open();
  if (!opened.ok()) {
    if (opened.cause.empty() || opened.path.rfind(s.base, 0) != 0) std::abort();
    return 0;
  }
  for (int minVote : {0, 60}) {
    const tessaly::SearchResult found = index.findSimilar(s.query, minVote);
    if (found.counted > 1001 || found.hits.size() > static_cast<size_t>(found.counted)) {
      std::abort();
    }
    // Damaged weights may give votes past 100, as they always did; never below minVote.
    for (const tessaly::IndexHit& hit : found.hits) {
      if (hit.vote < minVote) std::abort();
    }
    std::FILE* out = std::fopen(s.result.c_str(), "wb");
    if (out == nullptr) std::abort();
    if (tessaly::writeResultFile(out, &found) != static_cast<int32_t>(found.hits.size())) {
      std::abort();
    }
    std::fclose(out);
  }
  return 0;
}
