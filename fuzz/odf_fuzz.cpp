// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the OpenDocument converter: any bytes, read as a package and as the
// package's XML (content.xml, then styles.xml after a NUL byte), convert without crash,
// and every refusal names its cause.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "converters/common/paragraphsink.h"
#include "converters/odf/odfconvert.h"
#include "converters/odf/odftext.h"

namespace {

void check(const tessaly::ConversionOutcome& outcome) {
  if (outcome.status != tessaly::ConversionStatus::Converted && outcome.message.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tessaly::ParagraphList package;
  check(tessaly::convertOdf(bytes, package));

  const std::size_t split = bytes.find('\0');
  const std::string_view content = bytes.substr(0, split);
  const std::string_view styles = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
  tessaly::ParagraphList xml;
  check(tessaly::convertOdfXml(content, styles, xml));
  return 0;
}
