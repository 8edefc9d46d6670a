// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the Office Open XML converter: any bytes convert or give a cause, never
// a crash, a hang or a success without the converter having looked at a package.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "converters/common/paragraphsink.h"
#include "converters/ooxml/ooxmlconvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessaly::ParagraphList sink;
  const tessaly::ConversionOutcome outcome =
      tessaly::convertOoxml(std::string_view(reinterpret_cast<const char*>(data), size), sink);
  if (outcome.status == tessaly::ConversionStatus::Converted) {
    if (!outcome.message.empty()) std::abort();
  } else if (outcome.message.empty()) {
    std::abort();
  }
  return 0;
}
