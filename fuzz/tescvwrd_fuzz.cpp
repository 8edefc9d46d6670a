// Fuzz target: the Word 97-2003 conversion over a byte buffer, then the HTML rendering.
#include <cstddef>
#include <cstdint>
#include <span>

#include "converters/common/htmlwriter.h"
#include "converters/word/wordconvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessaly::Conversion result = tessaly::convertWordDocument(std::span<const std::uint8_t>(data, size));
  if (result.status == tessaly::ConversionStatus::Converted) (void)tessaly::renderHtml(result.paragraphs);
  return 0;
}
