// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the XML reader: any bytes give events that end in kEnd or kError, in a
// number bounded by the input's size, with nesting that matches and stays in its cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "converters/xml/xmlreader.h"

namespace {

char32_t resolve(std::string_view name) { return name == "nbsp" ? 0xA0 : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tessaly::XmlReader reader(bytes, {.maxDepth = 64, .maxAttributes = 32}, size % 2 == 0 ? resolve : nullptr);
  std::string latin1;
  int depth = 0;
  // Every event but an empty element's end consumes input; UTF-16 input halves in size.
  for (std::size_t events = 0;; ++events) {
    if (events > 2 * size + 8) std::abort();
    const tessaly::XmlEvent event = reader.next();
    if (event == tessaly::XmlEvent::kEnd) {
      if (depth != 0 || reader.next() != tessaly::XmlEvent::kEnd) std::abort();
      break;
    }
    if (event == tessaly::XmlEvent::kError) {
      if (reader.errorMessage().empty() || reader.next() != tessaly::XmlEvent::kError) std::abort();
      break;
    }
    if (event == tessaly::XmlEvent::kStartElement) {
      ++depth;
      if (reader.depth() != depth || depth > 64 || reader.localName().empty()) std::abort();
      (void)reader.attribute("", "val");
    } else if (event == tessaly::XmlEvent::kEndElement) {
      if (reader.depth() != depth) std::abort();
      --depth;
    } else {
      if (reader.depth() != depth) std::abort();
      latin1.clear();
      tessaly::appendUtf8AsLatin1(latin1, reader.text());
    }
  }
  return 0;
}
