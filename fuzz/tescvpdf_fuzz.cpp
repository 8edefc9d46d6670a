// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for tescvpdf. Inputs that start with "%PDF" go through poppler and the whole
// conversion; all others are decoded into pages of word boxes for the layout code, which
// is where our own logic lies (poppler itself is not instrumented).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "converters/common/htmlwriter.h"
#include "converters/pdf/pdfconvert.h"
#include "converters/pdf/pdflayout.h"

namespace {

// Word texts come from a small alphabet that reaches the layout's decisions: hyphens,
// soft hyphens, sentence ends, digits for page numbers, upper and lower case.
constexpr char kAlphabet[] = "aeinrstuAEDS-.\xAD" "0123456789:!\xE4\xDF";

std::vector<tessaly::PageText> decodePages(const std::uint8_t* data, std::size_t size) {
  std::vector<tessaly::PageText> pages(1);
  pages.back().width = 595;
  pages.back().height = 842;
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  while (at + 8 <= size) {
    std::uint8_t control = next();
    if (control == 0xFF && pages.size() < 64) {
      pages.emplace_back();
      pages.back().width = 595;
      pages.back().height = 842;
      continue;
    }
    tessaly::TextWord word;
    word.left = (next() | (next() << 8)) % 2000 / 3.0;
    word.top = (next() | (next() << 8)) % 3000 / 3.0;
    word.right = word.left + next() / 2.0;
    word.fontSize = 4 + next() % 24;
    word.bottom = word.top + word.fontSize * (control & 0x80 ? 1.5 : 1.17);
    word.spaceAfter = control & 1;
    std::size_t length = 1 + (control >> 1) % 12;
    for (std::size_t i = 0; i < length; ++i) word.text.push_back(kAlphabet[next() % (sizeof(kAlphabet) - 1)]);
    if (control == 0xFE) {
      pages.back().otherText.push_back(word.text);
    } else {
      pages.back().words.push_back(std::move(word));
    }
  }
  return pages;
}

}  // namespace

// Fontconfig, which poppler asks for fonts, keeps a cache for the life of the process;
// LeakSanitizer reports it at exit although it is no fault of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// Poppler and the layout allocate and free many large blocks per input. With the default
// 256 MB quarantine every run touches fresh pages, which costs more than the conversion
// itself; 16 MB still holds the blocks of several runs for use-after-free checks.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 4 && std::memcmp(data, "%PDF", 4) == 0) {
    tessaly::Conversion result = tessaly::convertPdfData(std::span<const char>(reinterpret_cast<const char*>(data), size));
    if (result.status == tessaly::ConversionStatus::Converted) (void)tessaly::renderHtml(result.paragraphs);
    return 0;
  }
  (void)tessaly::renderHtml(tessaly::layoutParagraphs(decodePages(data, size)));
  return 0;
}
