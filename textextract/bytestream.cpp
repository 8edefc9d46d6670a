// Byte reading with the CR LF folding that text mode gives on the system's home platform.
#include "textextract/bytestream.h"

namespace tessaly {

ByteStream::~ByteStream() {
  if (file_ != nullptr) {
    std::fclose(file_);
  }
}

bool ByteStream::open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    return false;
  }
  // Probe one byte: a folder (or a file the OS refuses to read) only fails here.
  int first = std::getc(file_);
  if (first == EOF && std::ferror(file_)) {
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  if (first != EOF) {
    std::ungetc(first, file_);
  }
  return true;
}

int ByteStream::get() {
  if (pushedBack_ != kEndOfStream) {
    int byte = pushedBack_;
    pushedBack_ = kEndOfStream;
    return byte;
  }
  int byte = std::getc(file_);
  if (byte == '\r') {
    // Text mode drops the CR of a CR LF pair; a lone CR stays.
    int next = std::getc(file_);
    if (next == '\n') {
      return '\n';
    }
    if (next != EOF) {
      std::ungetc(next, file_);
    }
  }
  return byte;
}

void ByteStream::unget(int byte) {
  if (byte != kEndOfStream) {
    pushedBack_ = byte;
  }
}

}  // namespace tessaly
