// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as the stamp file beside an old index, once as they are and
// once with their right self-digest appended (mutations would hardly ever carry one, and
// never reach the checks behind it). The reader must answer and never read out of
// bounds; a stamp it accepts must describe files whose lengths follow from its
// documents, and must be written back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "retrieval/indexstamp.h"

namespace {

void check(std::string_view bytes) {
  std::string why;
  const std::optional<tessaly::IndexStamp> stamp = tessaly::parseIndexStamp(bytes, &why);
  if (!stamp) {
    if (why.empty()) std::abort();
    return;
  }
  if (tessaly::formatIndexStamp(*stamp) != bytes) std::abort();
  const auto places = tessaly::entryPlaces(*stamp);
  std::uint64_t slots = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (places[i].recordOffset >= stamp->files[0].length) std::abort();
    if (places[i].idxOffset + 8 + 2 * std::uint64_t{stamp->documents[i].slotCount} >
        stamp->files[2].length) {
      std::abort();
    }
    slots += stamp->documents[i].slotCount;
  }
  if (stamp->files[4].length != 4 * slots) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  check(bytes);
  const std::uint64_t digest = tessaly::digestUpdate(tessaly::kDigestStart, bytes);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((digest >> (8 * i)) & 0xff));
  check(bytes);
  return 0;
}
