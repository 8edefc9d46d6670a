// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as the slot lists of a DB, with the other files' lengths taken
// from the first bytes; the check must give an answer and never read out of bounds. A
// DB it passes must walk whole: every entry inside the data, ".vec" 4 bytes per slot.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "retrieval/indexcheck.h"

namespace {

std::uint64_t lengthFrom(const std::uint8_t* bytes) {
  return static_cast<std::uint64_t>(bytes[0]) | (static_cast<std::uint64_t>(bytes[1]) << 8) |
         (static_cast<std::uint64_t>(bytes[2]) << 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  tessaly::IndexFileLengths lengths{lengthFrom(data), lengthFrom(data + 3), lengthFrom(data + 6)};
  std::string_view idx(reinterpret_cast<const char*>(data + 9), size - 9);
  const bool passed = !tessaly::checkSlotLists(idx, lengths, "fuzz.idx").has_value();
  if (passed) {
    std::uint64_t slots = 0;
    std::uint64_t entries = 0;
    std::size_t p = 0;
    while (p < idx.size()) {
      if (idx.size() - p < 8) std::abort();
      const auto* at = reinterpret_cast<const std::uint8_t*>(idx.data() + p);
      const std::uint32_t count = at[0] | (at[1] << 8) | (at[2] << 16) |
                                  (static_cast<std::uint32_t>(at[3]) << 24);
      if (count > 3249 || idx.size() - p - 8 < 2 * count) std::abort();
      slots += count;
      ++entries;
      p += 8 + 2 * count;
    }
    if (lengths.vec != 4 * slots || lengths.inh != 12 * entries) std::abort();
  }
  return 0;
}
