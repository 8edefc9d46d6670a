// SPDX-License-Identifier: GPL-3.0-or-later
// Byte classes and paragraph rules of the binary-to-HTML text conversion.
#include "tescvbin/binarytext.h"

#include <string>

namespace tessaly {

namespace {

// A paragraph this long is cut before the next byte is added.
constexpr std::size_t kCutLength = 30000;
// Paragraphs must be longer than this to be written.
constexpr std::size_t kMinLength = 3;
// Word characters a paragraph needs (more than) when it ends normally or at a cut.
constexpr std::size_t kMinWordsAtEnd = 6;
constexpr std::size_t kMinWordsAtCut = 3;

enum class ByteClass { Word, Separator, Other };

ByteClass classify(unsigned char byte) {
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
      (byte >= '0' && byte <= '9')) {
    return ByteClass::Word;
  }
  // Control characters, space, "!" and every byte above 127.
  if (byte <= 33 || byte >= 128) {
    return ByteClass::Separator;
  }
  return ByteClass::Other;
}

}  // namespace

void BinaryTextConverter::emitIf(std::size_t minWordCharacters) {
  if (length_ > kMinLength && wordCharacters_ > minWordCharacters) {
    sink_(std::string_view(buffer_.data(), length_));
  }
}

void BinaryTextConverter::feed(unsigned char byte) {
  if (length_ > kCutLength) {
    emitIf(kMinWordsAtCut);
    clear();
  }
  switch (classify(byte)) {
    case ByteClass::Separator:
      if (separatorRun_ < 3) {
        ++separatorRun_;
      }
      if (separatorRun_ == 1) {
        append(' ');
      } else if (separatorRun_ == 2) {
        // Drop the run's space; a cut just before may have emptied the buffer already.
        if (length_ > 0) {
          --length_;
        }
        emitIf(kMinWordsAtEnd);
        clear();
      }
      break;
    case ByteClass::Word:
      append(static_cast<char>(byte));
      ++wordCharacters_;
      separatorRun_ = 0;
      break;
    case ByteClass::Other:
      if (separatorRun_ < 3) {
        ++separatorRun_;
      }
      append(' ');
      break;
  }
}

void BinaryTextConverter::finish() {
  if (separatorRun_ == 1 && length_ > 0) {
    --length_;
  }
  emitIf(kMinWordsAtEnd);
  clear();
}

void convertBinaryStream(std::FILE* input, std::FILE* output) {
  BinaryTextConverter converter([output](std::string_view paragraph) {
    std::string text(paragraph);
    std::fprintf(output, "<p>%s</p>\n", text.c_str());
  });
  for (int byte = std::getc(input); byte != EOF; byte = std::getc(input)) {
    converter.feed(static_cast<unsigned char>(byte));
  }
  converter.finish();
}

}  // namespace tessaly
