// SPDX-License-Identifier: GPL-3.0-or-later
// Tag and reference-name scanning for the HTML reader.
#include "textextract/tagreader.h"

#include "textextract/bytestream.h"

namespace tessaly {

namespace {

// Every stored tag (opening mark, inside, ">" and the terminator) fits the buffer.
constexpr std::size_t kTagLimit = kReaderBufferSize - 1;
constexpr std::size_t kNameLimit = 99997;

void readTagRest(char* buffer, std::size_t length, ByteStream& stream) {
  // Leave room for ">" and the terminator.
  for (int byte = stream.get(); byte != kEndOfStream && byte != '>'; byte = stream.get()) {
    if (length < kTagLimit - 1) {
      buffer[length++] = static_cast<char>(byte);
    }
  }
  buffer[length++] = '>';
  buffer[length] = '\0';
}

}  // namespace

void readTag(char* buffer, ByteStream& stream) {
  buffer[0] = '<';
  readTagRest(buffer, 1, stream);
}

void readClosingTag(char* buffer, ByteStream& stream) {
  buffer[0] = '<';
  buffer[1] = '/';
  readTagRest(buffer, 2, stream);
}

void readEntityName(char* buffer, ByteStream& stream) {
  std::size_t length = 0;
  for (int byte = stream.get(); byte != kEndOfStream && byte != ';'; byte = stream.get()) {
    if (byte == ' ') {
      buffer[length++] = '&';
      buffer[length++] = ' ';
      break;
    }
    if (length < kNameLimit) {
      buffer[length++] = static_cast<char>(byte);
    }
  }
  buffer[length] = '\0';
}

}  // namespace tessaly
