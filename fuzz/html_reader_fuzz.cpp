// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as an HTML document, read with each of the three reader variants
// (the source variant decoded first).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "textextract/bytestream.h"
#include "textextract/readers.h"

namespace {

void checkSentences(const tessaly::DocumentRecord& doc) {
  int count = 0;
  for (const tessaly::SentenceRecord* s = doc.firstSentence.get(); s; s = s->next.get()) {
    ++count;
    if (s->text.size() > 99999 || s->text.find('\0') != std::string::npos ||
        s->text.empty() || s->text[0] == ' ') {
      std::abort();
    }
  }
  if (count != doc.sentenceCount || count > 4001) {
    std::abort();
  }
  if (doc.title && doc.title->size() > 99998) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // In memory: the reader is the target here; file intake is covered by the unit tests.
  for (tessaly::HtmlVariant variant :
       {tessaly::HtmlVariant::SourceHtml, tessaly::HtmlVariant::ConvertedDocument,
        tessaly::HtmlVariant::ConvertedPdf}) {
    tessaly::ByteStream stream;
    stream.openMemory(data, size,
                      variant == tessaly::HtmlVariant::SourceHtml ? tessaly::Decoding::Markup
                                                                  : tessaly::Decoding::Latin1);
    tessaly::DocumentRecord doc;
    if (tessaly::readHtmlSentences(doc, stream, variant) != 1) {
      std::abort();
    }
    checkSentences(doc);
  }
  return 0;
}
