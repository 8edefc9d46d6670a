// A document file read byte by byte with one byte of push-back, giving every platform
// the same line ends: a carriage return directly followed by a line feed is dropped.
#pragma once

#include <cstdio>
#include <string>

namespace tessaly {

inline constexpr int kEndOfStream = EOF;

// Owns the open file; not copyable. Not safe for concurrent use.
class ByteStream {
 public:
  ByteStream() = default;
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;
  ~ByteStream();

  // Opens path for reading. False when the file is missing or cannot be read at all
  // (a folder opens on POSIX but fails at the first read; it counts as unreadable).
  bool open(const std::string& path);

  // The next byte 0..255, or kEndOfStream at end of file or on a read error.
  int get();

  // Pushes one byte back so that the next get() returns it. kEndOfStream is ignored.
  // REQUIRES: no byte is pushed back yet.
  void unget(int byte);

 private:
  std::FILE* file_ = nullptr;
  int pushedBack_ = kEndOfStream;
};

}  // namespace tessaly
