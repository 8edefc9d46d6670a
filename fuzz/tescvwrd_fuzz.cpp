// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the Word 97-2003 conversion over a byte buffer, then the HTML rendering.
#include <cstddef>
#include <cstdint>
#include <span>

#include "converters/common/htmlwriter.h"
#include "converters/word/wordconvert.h"

// Each input allocates its streams and paragraphs afresh. With the default 256 MB
// quarantine every run touches fresh pages, which costs more than the conversion itself;
// 16 MB still holds the blocks of many runs for use-after-free checks.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessaly::Conversion result = tessaly::convertWordDocument(std::span<const std::uint8_t>(data, size));
  if (result.status == tessaly::ConversionStatus::Converted) (void)tessaly::renderHtml(result.paragraphs);
  return 0;
}
