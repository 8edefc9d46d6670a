// SPDX-License-Identifier: GPL-3.0-or-later
// A document read byte by byte as ISO-8859-1 with one byte of push-back: decodes UTF-8,
// UTF-16, Windows-1252 and ISO-8859-15 into Latin-1 on the way, and gives every platform
// the same line ends (a carriage return directly followed by a line feed is dropped).
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "textextract/charsetdetect.h"

namespace tessaly {

inline constexpr int kEndOfStream = EOF;

// How a document's bytes are turned into the Latin-1 bytes the readers see.
enum class Decoding {
  Latin1,  // bytes as they are: converter output, whose contract is ISO-8859-1
  Text,    // detect: byte-order mark, UTF-16, valid UTF-8, else ISO-8859-1
  Markup,  // as Text, and a charset declared in the first bytes chooses the single-byte set
};

// Bytes are read in blocks of this size (and a file's UTF-8 check runs block by block).
inline constexpr std::size_t kStreamBlockSize = 64 * 1024;

// Owns the open file; not copyable. Not safe for concurrent use.
// Characters outside Latin-1 are transliterated (textextract/latin1.h): the readers count
// their limits in these decoded bytes.
class ByteStream {
 public:
  ByteStream();
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;
  ~ByteStream();

  // Opens path for reading. False when the file is missing, cannot be read, or is not a
  // regular file (folders, FIFOs and devices are refused without blocking). With a
  // detecting decoding the whole file is checked for UTF-8 once, in blocks.
  bool open(const std::string& path, Decoding decoding = Decoding::Latin1);

  // Reads from memory instead of a file. data must outlive the stream.
  void openMemory(const void* data, std::size_t size, Decoding decoding);

  // The charset chosen at open.
  Charset charset() const { return charset_; }

  // The next byte 0..255, or kEndOfStream at end of file or on a read error.
  int get() {
    if (pushedBack_ != kEndOfStream) {
      int byte = pushedBack_;
      pushedBack_ = kEndOfStream;
      return byte;
    }
    int byte = next();
    return byte == '\r' ? afterCarriageReturn() : byte;
  }

  // Pushes one byte back so that the next get() returns it. kEndOfStream is ignored.
  // REQUIRES: no byte is pushed back yet.
  void unget(int byte) {
    if (byte != kEndOfStream) {
      pushedBack_ = byte;
    }
  }

 private:
  // The next decoded byte before line-end folding.
  int next() { return cursor_ < end_ ? *cursor_++ : refill(); }
  int refill();
  int afterCarriageReturn();

  bool decideCharset(Decoding decoding);
  bool scanFileForUtf8(Utf8Validator& utf8);
  bool fillRaw();
  int rawByte();
  char32_t decodeCodePoint();
  int utf16Unit();
  void decodeBatch();

  std::FILE* file_ = nullptr;
  std::unique_ptr<unsigned char[]> raw_;      // file blocks (unused for memory input)
  const unsigned char* rawCursor_ = nullptr;  // undecoded input
  const unsigned char* rawEnd_ = nullptr;
  bool rawExhausted_ = false;
  std::unique_ptr<unsigned char[]> decoded_;  // Latin-1 output of non-Latin-1 charsets
  const unsigned char* cursor_ = nullptr;     // what next() hands out
  const unsigned char* end_ = nullptr;
  Charset charset_ = Charset::Latin1;
  char32_t heldCodePoint_ = 0;  // decoded, waiting for a combining mark to follow
  bool holding_ = false;
  int pendingUnit_ = -1;  // a UTF-16 unit read ahead after a lone high surrogate
  std::string transliterated_;
  int pushedBack_ = kEndOfStream;
};

}  // namespace tessaly
