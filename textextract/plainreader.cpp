// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-text reader: folds white space, ends sentences at "." and "!" and at empty
// lines. Markup and references are not interpreted.
#include <memory>
#include <new>

#include "textextract/bytestream.h"
#include "textextract/pendingtext.h"
#include "textextract/readers.h"
#include "textextract/tagreader.h"

namespace tessaly {

namespace {

constexpr int kMaxPlainBreaks = 5000;

}  // namespace

short readPlainSentences(DocumentRecord& doc) {
  if (doc.path.empty()) {
    return 0;
  }
  ByteStream stream;
  if (!stream.open(doc.path, Decoding::Text)) {
    return 0;
  }
  return readPlainSentences(doc, stream);
}

short readPlainSentences(DocumentRecord& doc, ByteStream& stream) {
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kReaderBufferSize]);
  if (!buffer) {
    return 0;
  }
  PendingText pending(doc, buffer.get());

  bool inWhiteRun = false;
  int previous = ' ';  // the last byte that was not a blank; starts as a space
  bool reachedEnd = false;
  while (pending.attempts() <= kMaxPlainBreaks && pending.length() <= kMaxPendingBytes) {
    int byte = stream.get();
    if (byte == kEndOfStream) {
      reachedEnd = true;
      break;
    }
    if (byte == '\n') {
      if (!inWhiteRun) {
        pending.append(' ');
      }
      // An empty line (possibly holding blanks) ends the sentence.
      if (previous == '\n') {
        pending.attemptBreak();
      }
      // A new run starts after each line feed, so blanks after it add a second space.
      inWhiteRun = false;
      previous = '\n';
    } else if (isWhiteSpaceByte(byte)) {
      if (!inWhiteRun) {
        pending.append(' ');
      }
      inWhiteRun = true;
    } else {
      pending.append(byte);
      if (byte == '.' || byte == '!') {
        pending.attemptBreak();
      }
      inWhiteRun = false;
      previous = byte;
    }
  }
  pending.attemptBreak();
  // A limit ended the reading; only text beyond it means a part was left out.
  if (!reachedEnd) {
    for (int byte = stream.get(); byte != kEndOfStream; byte = stream.get()) {
      if (!isWhiteSpaceByte(byte)) {
        doc.readInPart = true;
        break;
      }
    }
  }
  return 1;
}

}  // namespace tessaly
