// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: damaged index files searched the way the finder searches them. The input
// is split into ".idx", ".vec" and the record file: two little-endian uint16 lengths
// give the sizes of the first two parts, the rest is the record file. The reference
// document is a fixed German text. Every result file must be complete.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "fuzz/fuzzfiles.h"
#include "retrieval/search.h"

namespace {

struct Scratch {
  std::filesystem::path folder;
  std::string base;
  std::string reference;
  std::string result;
  std::string converter;

  Scratch() {
    folder = std::filesystem::temp_directory_path() /
             ("find_similar_fuzz-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    base = (folder / "db").string();
    reference = (folder / "reference.txt").string();
    result = (folder / "RankOutput.xml").string();
    converter = (folder / "test.html").string();
    std::ofstream(reference, std::ios::binary)
        << "Der Garten braucht im Herbst besonders viel Pflege und Aufmerksamkeit. Die "
           "Blaetter fallen von den Baeumen und muessen regelmaessig zusammengerecht "
           "werden. Empfindliche Pflanzen werden vor dem ersten Frost abgedeckt.\n";
    tessaly::setSearchProgramFolder(folder.string() + "/");
  }
};

const Scratch& scratch() {
  static const Scratch instance;
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Scratch& s = scratch();
  if (!tessaly::fuzzing::writeIndexFiles(s.base, data, size)) return 0;

  tessaly::initContexts();
  tessaly::openContext(1, s.base);
  tessaly::setContextIndex(1, s.base);
  tessaly::loadSlotLists(1, s.base);
  if (tessaly::findSimilar(1, 2, s.reference, s.result, s.converter, 0) != 1) std::abort();
  tessaly::releaseContexts(1);

  std::ifstream in(s.result, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const std::string kClosing = "\n</doclist>\n";
  if (text.size() < kClosing.size() ||
      text.compare(text.size() - kClosing.size(), kClosing.size(), kClosing) != 0) {
    std::abort();
  }
  return 0;
}
