// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the Markdown conversion over a byte buffer, then the HTML rendering.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "converters/common/htmlwriter.h"
#include "converters/markdown/markdownconvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessaly::ParagraphList list;
  tessaly::ConversionOutcome outcome =
      tessaly::convertMarkdown(std::string_view(reinterpret_cast<const char*>(data), size), list);
  if (outcome.status == tessaly::ConversionStatus::Converted) (void)tessaly::renderHtml(list.paragraphs);
  return 0;
}
