// SPDX-License-Identifier: GPL-3.0-or-later
// Byte reading with charset decoding into Latin-1 and the CR LF folding that text mode
// gives on the system's home platform.
#include "textextract/bytestream.h"

#include "platform/files.h"
#include "textextract/latin1.h"

namespace tessaly {

namespace {

constexpr char32_t kNoCodePoint = 0xFFFFFFFF;
constexpr std::size_t kDecodedBlockSize = 4096;
// The longest Latin-1 form of one character ("(TM)", " o/oo") fits this margin.
constexpr std::size_t kLongestForm = 8;

}  // namespace

ByteStream::ByteStream() = default;

ByteStream::~ByteStream() {
  if (file_ != nullptr) {
    std::fclose(file_);
  }
}

bool ByteStream::open(const std::string& path, Decoding decoding) {
  file_ = platform::openRegularFileForRead(path);
  if (file_ == nullptr) {
    return false;
  }
  raw_.reset(new unsigned char[kStreamBlockSize]);
  if (!fillRaw() && std::ferror(file_)) {
    return false;
  }
  return decideCharset(decoding);
}

void ByteStream::openMemory(const void* data, std::size_t size, Decoding decoding) {
  rawCursor_ = static_cast<const unsigned char*>(data);
  rawEnd_ = rawCursor_ + size;
  rawExhausted_ = true;
  decideCharset(decoding);
}

bool ByteStream::decideCharset(Decoding decoding) {
  charset_ = Charset::Latin1;
  if (decoding != Decoding::Latin1) {
    // The first block is in memory: it holds the byte-order mark and the declaration.
    std::string_view prefix(reinterpret_cast<const char*>(rawCursor_),
                            static_cast<std::size_t>(rawEnd_ - rawCursor_));
    Utf8Validator utf8;
    utf8.feed(rawCursor_, prefix.size());
    if (utf8.stillPossible() && !findByteOrderMark(prefix) && !guessUtf16WithoutMark(prefix) &&
        !scanFileForUtf8(utf8)) {
      return false;
    }
    CharsetDecision decision = chooseCharset(prefix, decoding == Decoding::Markup, utf8);
    charset_ = decision.charset;
    rawCursor_ += decision.skip;
  }
  if (charset_ == Charset::Latin1) {
    // Latin-1 bytes need no decoding: the readers take them straight from the block.
    cursor_ = rawCursor_;
    end_ = rawEnd_;
  } else {
    decoded_.reset(new unsigned char[kDecodedBlockSize]);
    cursor_ = end_ = decoded_.get();
  }
  return true;
}

// Feeds the rest of the file (after the first block) to utf8, then returns to where the
// first block ended. Stops early once the bytes cannot be UTF-8. The way back is a
// rewind and a second read of the first block: ftell and fseek count in a long, which
// is 32 bits on some platforms, and documents may be larger.
bool ByteStream::scanFileForUtf8(Utf8Validator& utf8) {
  if (file_ == nullptr || rawExhausted_) {
    return true;
  }
  const std::size_t firstBlock = static_cast<std::size_t>(rawEnd_ - raw_.get());
  std::unique_ptr<unsigned char[]> block(new unsigned char[kStreamBlockSize]);
  while (utf8.stillPossible()) {
    std::size_t count = std::fread(block.get(), 1, kStreamBlockSize, file_);
    if (count == 0) {
      if (std::ferror(file_)) {
        return false;
      }
      break;
    }
    utf8.feed(block.get(), count);
  }
  std::clearerr(file_);
  std::rewind(file_);
  return std::fread(block.get(), 1, firstBlock, file_) == firstBlock;
}

bool ByteStream::fillRaw() {
  if (file_ == nullptr || rawExhausted_) {
    return false;
  }
  std::size_t count = std::fread(raw_.get(), 1, kStreamBlockSize, file_);
  if (count == 0) {
    rawExhausted_ = true;
    return false;
  }
  rawCursor_ = raw_.get();
  rawEnd_ = rawCursor_ + count;
  return true;
}

int ByteStream::rawByte() {
  if (rawCursor_ < rawEnd_ || fillRaw()) {
    return *rawCursor_++;
  }
  return kEndOfStream;
}

int ByteStream::utf16Unit() {
  if (pendingUnit_ >= 0) {
    int unit = pendingUnit_;
    pendingUnit_ = -1;
    return unit;
  }
  int first = rawByte();
  int second = first == kEndOfStream ? kEndOfStream : rawByte();
  if (second == kEndOfStream) {
    return -1;  // end of input; an odd last byte is dropped
  }
  return charset_ == Charset::Utf16LE ? (second << 8) | first : (first << 8) | second;
}

char32_t ByteStream::decodeCodePoint() {
  if (charset_ == Charset::Utf16LE || charset_ == Charset::Utf16BE) {
    int unit = utf16Unit();
    if (unit < 0) return kNoCodePoint;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      int low = utf16Unit();
      if (low >= 0xDC00 && low <= 0xDFFF) {
        return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
               (static_cast<char32_t>(low) - 0xDC00);
      }
      pendingUnit_ = low;
      return 0xFFFD;
    }
    return (unit >= 0xDC00 && unit <= 0xDFFF) ? 0xFFFD : static_cast<char32_t>(unit);
  }
  int lead = rawByte();
  if (lead == kEndOfStream) return kNoCodePoint;
  switch (charset_) {
    case Charset::Windows1252: {
      char32_t cp = windows1252ToUnicode(static_cast<unsigned char>(lead));
      // The five bytes Windows-1252 leaves open stay what they are in Latin-1.
      return cp != 0 || lead == 0 ? cp : static_cast<char32_t>(lead);
    }
    case Charset::Latin9:
      return latin9ToUnicode(static_cast<unsigned char>(lead));
    default:
      break;
  }
  // UTF-8. The file was checked before; should it have changed since, a byte that does
  // not continue its sequence is read as Latin-1 and the rest is decoded afresh.
  if (lead < 0x80) return static_cast<char32_t>(lead);
  int needed = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
  if (needed == 0 || lead > 0xF4) return static_cast<char32_t>(lead);
  char32_t cp = static_cast<char32_t>(lead) & (0x3F >> needed);
  const unsigned char* sequenceStart = rawCursor_;
  for (int index = 0; index < needed; ++index) {
    int next = rawByte();
    if (next == kEndOfStream || (next & 0xC0) != 0x80) {
      // Only the bytes still in the current block can be given back; a sequence broken
      // across a block end loses the bytes read so far, which only a changed file does.
      if (next != kEndOfStream && rawCursor_ > sequenceStart) --rawCursor_;
      return static_cast<char32_t>(lead);
    }
    cp = (cp << 6) | static_cast<char32_t>(next & 0x3F);
  }
  return cp;
}

void ByteStream::decodeBatch() {
  unsigned char* out = decoded_.get();
  unsigned char* limit = out + kDecodedBlockSize - kLongestForm;
  while (out < limit) {
    if (!holding_) {
      heldCodePoint_ = decodeCodePoint();
      if (heldCodePoint_ == kNoCodePoint) break;
      holding_ = true;
    }
    if (charset_ == Charset::Utf8 && heldCodePoint_ < 0x80 && rawCursor_ < rawEnd_ &&
        *rawCursor_ < 0x80) {
      // ASCII runs need no decoding. A byte is copied only when the byte after it is
      // ASCII too, so no combining mark can follow it.
      *out++ = static_cast<unsigned char>(heldCodePoint_);
      while (out < limit && rawEnd_ - rawCursor_ >= 2 && rawCursor_[0] < 0x80 &&
             rawCursor_[1] < 0x80) {
        *out++ = *rawCursor_++;
      }
      holding_ = false;
      continue;
    }
    // A combining mark after its letter: "a" + U+0308 becomes the single Latin-1 letter.
    char32_t following = decodeCodePoint();
    while (isCombiningMark(following)) {
      char32_t composed = composeLatin1(heldCodePoint_, following);
      if (composed == 0) break;
      heldCodePoint_ = composed;
      following = decodeCodePoint();
    }
    if (heldCodePoint_ <= 0xFF) {
      // Latin-1 characters (controls included) are the very bytes a Latin-1 copy holds.
      *out++ = static_cast<unsigned char>(heldCodePoint_);
    } else {
      transliterated_.clear();
      appendLatin1(transliterated_, heldCodePoint_);
      for (char c : transliterated_) *out++ = static_cast<unsigned char>(c);
    }
    heldCodePoint_ = following;
    holding_ = following != kNoCodePoint;
    if (!holding_) break;
  }
  cursor_ = decoded_.get();
  end_ = out;
}

int ByteStream::refill() {
  if (charset_ == Charset::Latin1) {
    if (!fillRaw()) return kEndOfStream;
    cursor_ = rawCursor_;
    end_ = rawEnd_;
    rawCursor_ = rawEnd_;
  } else {
    // A character may have no form at all: decode until something comes out or the
    // input ends.
    do {
      decodeBatch();
    } while (cursor_ == end_ && holding_);
    if (cursor_ == end_) return kEndOfStream;
  }
  return *cursor_++;
}

int ByteStream::afterCarriageReturn() {
  // Text mode drops the CR of a CR LF pair; a lone CR stays.
  int following = next();
  if (following == '\n') {
    return '\n';
  }
  if (following != kEndOfStream) {
    --cursor_;  // next() just handed it out of the current block
  }
  return '\r';
}

}  // namespace tessaly
