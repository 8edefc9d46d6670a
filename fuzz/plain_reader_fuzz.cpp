// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as a plain-text document, decoded and read with the plain-text
// reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "textextract/bytestream.h"
#include "textextract/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // In memory: the reader is the target here; file intake is covered by the unit tests.
  tessaly::ByteStream stream;
  stream.openMemory(data, size, tessaly::Decoding::Text);
  tessaly::DocumentRecord doc;
  if (tessaly::readPlainSentences(doc, stream) != 1) {
    std::abort();
  }
  int count = 0;
  for (const tessaly::SentenceRecord* s = doc.firstSentence.get(); s; s = s->next.get()) {
    ++count;
    if (s->text.size() > 99999 || s->text.find('\0') != std::string::npos ||
        s->text.empty() || s->text[0] == ' ' || s->text.find('\n') != std::string::npos) {
      std::abort();
    }
  }
  if (count != doc.sentenceCount || count > 5001) {
    std::abort();
  }
  return 0;
}
