// Fuzz target: any bytes as the stamp file beside an old index. The reader must answer
// and never read out of bounds; a stamp it accepts must describe files whose lengths
// follow from its documents, and must be written back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "retrieval/indexstamp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  const std::optional<tessaly::IndexStamp> stamp = tessaly::parseIndexStamp(bytes, &why);
  if (!stamp) {
    if (why.empty()) std::abort();
    return 0;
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
  return 0;
}
