// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the inverted slot file's reader and the search over it, beside a small
// index of twelve documents. The first byte chooses what the rest is: the whole file
// as it stands (0), or patches (two offset bytes and an xor byte each) to the right
// file, with the digests left as they are (1) or made right again (2), since mutations
// would hardly ever carry right digests and never reach the checks behind them.
// Loading and searching must answer without reading out of bounds; a refusal names
// its cause; every candidate is a document of the index.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "platform/filewriter.h"
#include "platform/littleendian.h"
#include "retrieval/indexfiles.h"
#include "retrieval/indexstamp.h"
#include "retrieval/invertedslots.h"
#include "retrieval/invertedslotsformat.h"
#include "retrieval/searchwalk.h"
#include "retrieval/testsupport/indexwriter.h"

namespace {

namespace fs = std::filesystem;
using namespace tessaly;

struct Fixture {
  std::string base;
  std::string file;  // the right ".inv" bytes
  std::set<uint32_t> offsets;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const Fixture& fixture() {
  static const Fixture made = [] {
    Fixture f;
    const fs::path folder = fs::temp_directory_path() / "tessaly_invertedslots_fuzz";
    fs::create_directories(folder);
    f.base = (folder / "db").string();
    for (const char* extension : {"", ".inh", ".idx", ".wdx", ".vec"}) {
      fs::remove(f.base + extension);
    }
    std::FILE* files[5];
    const char* extensions[5] = {"", ".inh", ".idx", ".wdx", ".vec"};
    for (int i = 0; i < 5; ++i) files[i] = std::fopen((f.base + extensions[i]).c_str(), "a+b");
    uint32_t state = 12345;
    for (int d = 0; d < 12; ++d) {
      DocumentRecord record("/doc" + std::to_string(d));
      for (int i = 0; i < 40; ++i) {
        state = state * 1103515245u + 12345u;
        record.vector[(state >> 8) % 200] = static_cast<int32_t>((state >> 4) % 3000);
      }
      writeIndexRecord(files[0], files[1], files[2], files[3], files[4], record);
    }
    for (std::FILE* file : files) std::fclose(file);
    if (!writeInvertedSlots(platform::defaultFileWriter(), f.base, 4).ok()) std::abort();
    f.file = readAll(f.base + kInvertedSlotsExtension);
    const std::string inh = readAll(f.base + ".inh");
    for (std::size_t at = 0; at + 12 <= inh.size(); at += 12) {
      f.offsets.insert(decodeUint32(reinterpret_cast<const unsigned char*>(inh.data()) + at + 8));
    }
    return f;
  }();
  return made;
}

void putUint64(std::string& bytes, std::size_t at, uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Makes every digest right for the bytes as they are, walking the layout as far as the
// directory's lengths allow.
void repairDigests(std::string& b) {
  if (b.size() < inverted::kHeaderSize + inverted::kTrailerSize) return;
  const uint64_t seed = digestUpdate(kDigestStart, std::string_view(b).substr(0, 88));
  putUint64(b, 88, seed);
  const auto* at = reinterpret_cast<const unsigned char*>(b.data());
  const uint64_t documents = decodeUint32(at + 16);
  const uint64_t perSegment = decodeUint32(at + 20);
  if (perSegment == 0) return;
  const uint64_t segments = (documents + perSegment - 1) / perSegment;
  if (segments > b.size() / inverted::kSegmentDirectorySize) return;
  const uint64_t directorySize = segments * inverted::kSegmentDirectorySize;
  if (directorySize + inverted::kHeaderSize + inverted::kTrailerSize > b.size()) return;
  const uint64_t directory = b.size() - inverted::kTrailerSize - directorySize;
  uint64_t position = inverted::kHeaderSize;
  for (uint64_t s = 0; s < segments; ++s) {
    const std::size_t entry =
        static_cast<std::size_t>(directory + s * inverted::kSegmentDirectorySize);
    const uint64_t docs = std::min(perSegment, documents - s * perSegment);
    putUint64(b, entry, position);
    if (position + docs * 10 > directory) break;
    putUint64(b, entry + 8, digestUpdate(seed, std::string_view(b).substr(position, docs * 10)));
    position += docs * 10;
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(kBigramSlots); ++slot) {
      const std::size_t slotEntry = entry + 16 + slot * inverted::kSlotEntrySize;
      const uint64_t length =
          decodeUint32(reinterpret_cast<const unsigned char*>(b.data()) + slotEntry);
      if (position + length > directory) break;
      putUint64(b, slotEntry + 8, digestUpdate(seed, std::string_view(b).substr(position, length)));
      position += length;
    }
  }
  putUint64(b, b.size() - 16, directory);
  putUint64(b, b.size() - 8,
            digestUpdate(seed, std::string_view(b).substr(directory, directorySize + 8)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Fixture& f = fixture();
  if (size == 0) return 0;
  std::string bytes;
  const int mode = data[0] % 3;
  if (mode == 0) {
    bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  } else {
    bytes = f.file;
    for (std::size_t i = 1; i + 3 <= size; i += 3) {
      const std::size_t at = (data[i] | (data[i + 1] << 8)) % bytes.size();
      bytes[at] = static_cast<char>(bytes[at] ^ data[i + 2]);
    }
    if (mode == 2) repairDigests(bytes);
  }
  writeAll(f.base + kInvertedSlotsExtension, bytes);

  Status why;
  const std::optional<InvertedSlots> loaded = InvertedSlots::load(f.base, &why);
  if (!loaded) {
    if (why.cause.empty()) std::abort();
    return 0;
  }
  BigramVector weights{};
  for (std::size_t slot = 0; slot < weights.size(); ++slot) {
    weights[slot] = static_cast<int32_t>((slot * 2654435761u) % 4000) - 1000;
  }
  const QueryProfile query{&weights, 1000000, countPositive(weights)};
  for (const unsigned threads : {1u, 2u}) {
    Candidates candidates;
    const Status status = loaded->collectCandidates(query, threads, candidates);
    if (!status.ok()) {
      if (status.cause.empty() || !candidates.empty()) std::abort();
      continue;
    }
    for (const auto& [offset, hit] : candidates) {
      if (f.offsets.count(offset) == 0 || hit.shared <= 0) std::abort();
    }
  }
  return 0;
}
