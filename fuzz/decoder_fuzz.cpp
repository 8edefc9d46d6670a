// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes through charset detection and decoding into Latin-1, in memory,
// as plain text and as markup, then through both readers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "textextract/bytestream.h"
#include "textextract/charsetdetect.h"
#include "textextract/readers.h"

namespace {

// Decoding never yields more than five bytes per input byte: the longest Latin-1 form of
// one character is " o/oo", which one Windows-1252 byte (0x89) stands for.
void drainWithinBounds(const uint8_t* data, size_t size, tessaly::Decoding decoding) {
  tessaly::ByteStream stream;
  stream.openMemory(data, size, decoding);
  size_t produced = 0;
  for (int byte = stream.get(); byte != tessaly::kEndOfStream; byte = stream.get()) {
    if (byte < 0 || byte > 255) std::abort();
    if (++produced > 5 * size) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tessaly::CharsetDecision decision = tessaly::detectCharset(bytes, true);
  if (decision.skip > size) std::abort();
  drainWithinBounds(data, size, tessaly::Decoding::Text);
  drainWithinBounds(data, size, tessaly::Decoding::Markup);

  tessaly::DocumentRecord plain;
  tessaly::ByteStream plainStream;
  plainStream.openMemory(data, size, tessaly::Decoding::Text);
  if (tessaly::readPlainSentences(plain, plainStream) != 1) std::abort();

  tessaly::DocumentRecord html;
  tessaly::ByteStream htmlStream;
  htmlStream.openMemory(data, size, tessaly::Decoding::Markup);
  if (tessaly::readHtmlSentences(html, htmlStream, tessaly::HtmlVariant::SourceHtml) != 1) {
    std::abort();
  }
  return 0;
}
