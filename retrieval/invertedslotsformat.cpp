// SPDX-License-Identifier: GPL-3.0-or-later
// The header of the inverted slot file and the note it keeps of ".idx" and ".vec".
#include "retrieval/invertedslotsformat.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

#include "platform/files.h"
#include "platform/littleendian.h"
#include "retrieval/indexstamp.h"

namespace tessaly::inverted {
namespace {

// unique_ptr calls its deleter only for a pointer that is not null, so fclose needs no check.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// True only when all `count` bytes were read; a short read counts as failure. Seek and read share
// the stream's one position, so threads that read at once need a stream each. A count of 0
// succeeds without looking at the offset.
bool readAt(std::FILE* file, std::uint64_t offset, std::size_t count, unsigned char* out) {
  if (count == 0) return true;
  // std::fseek takes a long, which has 32 bits on Windows.
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) return false;
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, count, file) == count;
}

// Lowest byte first on any machine: 300 becomes 2C 01 and six zero bytes.
void appendUint64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The upper half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
// The caller provides eight readable bytes.
std::uint64_t decodeUint64(const unsigned char* bytes) {
  return static_cast<std::uint64_t>(decodeUint32(bytes)) |
         (static_cast<std::uint64_t>(decodeUint32(bytes + 4)) << 32);
}

// Also sets header.seed, which is why the header is not const: the caller needs the seed for the
// digests of what follows. Order and widths must match the offsets in decodeHeader.
std::string encodeHeader(Header& header) {
  std::string out(kMagic);
  appendInt32(out, static_cast<std::int32_t>(kFormatVersion));
  appendInt32(out, kBigramSlots);
  appendInt32(out, static_cast<std::int32_t>(header.documents));
  appendInt32(out, static_cast<std::int32_t>(header.documentsPerSegment));
  appendUint64(out, header.recordLength);
  appendUint64(out, header.inhLength);
  for (const SourceFile* source : {&header.idx, &header.vec}) {
    appendUint64(out, source->length);
    appendUint64(out, static_cast<std::uint64_t>(source->modifiedNs));
    appendUint64(out, source->sample);
  }
  // Taken over the 88 bytes before it, so it checks the header and also ties the later digests to
  // this very file.
  header.seed = digestUpdate(kDigestStart, out);
  appendUint64(out, header.seed);
  return out;
}

// Returns nothing when the header is good and otherwise the reason as text. After a failure
// `header` may be partly filled and must not be used.
std::optional<std::string> decodeHeader(std::string_view bytes, Header& header) {
  if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) {
    return std::string("it is not an inverted slot file");
  }
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  // Checked before the digest, because another version may lay out its header differently and
  // should be named as such, not called damaged.
  const std::uint32_t version = decodeUint32(at + 8);
  if (version != kFormatVersion) {
    return "it is of format version " + std::to_string(version) + ", this program reads " +
           std::to_string(kFormatVersion);
  }
  header.seed = decodeUint64(at + kHeaderSize - 8);
  if (digestUpdate(kDigestStart, bytes.substr(0, kHeaderSize - 8)) != header.seed) {
    return std::string("its header is damaged");
  }
  if (decodeUint32(at + 12) != static_cast<std::uint32_t>(kBigramSlots)) {
    return std::string("it is made for another number of slots");
  }
  header.documents = decodeUint32(at + 16);
  header.documentsPerSegment = decodeUint32(at + 20);
  header.recordLength = decodeUint64(at + 24);
  header.inhLength = decodeUint64(at + 32);
  // ".idx" has bytes 40 to 63 and ".vec" 64 to 87; the seed follows at 88.
  std::size_t p = 40;
  for (SourceFile* source : {&header.idx, &header.vec}) {
    source->length = decodeUint64(at + p);
    source->modifiedNs = static_cast<std::int64_t>(decodeUint64(at + p + 8));
    source->sample = decodeUint64(at + p + 16);
    p += 24;
  }
  // A matching digest shows only that the bytes are as they were written, so the range is checked
  // as well.
  if (header.documentsPerSegment == 0 || header.documentsPerSegment > kMaxSegmentDocuments) {
    return std::string("its header names segments of an impossible size");
  }
  return std::nullopt;
}

std::optional<SourceFile> describeSourceFile(const std::string& path) {
  const std::optional<platform::FileIdentity> identity = platform::fileIdentity(path);
  if (!identity) return std::nullopt;
  std::unique_ptr<std::FILE, FileCloser> file(platform::openRegularFileForRead(path));
  if (!file) return std::nullopt;
  // Head and tail: a rebuild that kept the lengths and, on a coarse clock, the time
  // still changes these bytes in all but contrived cases. Reading them costs two small
  // reads where the whole file would cost as much as the walk it spares.
  const std::uint64_t length = identity->size;
  // Never more than the length, so the tail's offset cannot drop below zero. A file shorter than
  // two samples has bytes in both head and tail, and an empty one reads nothing and still
  // succeeds.
  const std::size_t headLength =
      static_cast<std::size_t>(std::min<std::uint64_t>(length, kSampleBytes));
  std::string head(headLength, '\0');
  std::string tail(headLength, '\0');
  if (!readAt(file.get(), 0, headLength, reinterpret_cast<unsigned char*>(head.data())) ||
      !readAt(file.get(), length - headLength, headLength,
              reinterpret_cast<unsigned char*>(tail.data()))) {
    return std::nullopt;
  }
  SourceFile source;
  source.length = length;
  source.modifiedNs = identity->modifiedNs;
  source.sample = digestUpdate(digestUpdate(kDigestStart, head), tail);
  return source;
}

// For use after an open has failed: whether the path exists decides between kUnreadable and
// kNotFound.
Status openFailure(const std::string& path) {
  return platform::pathExists(path)
             ? Status::failure(StatusCode::kUnreadable, "the inverted slot file cannot be read",
                               path)
             : Status::failure(StatusCode::kNotFound, "there is no inverted slot file", path);
}

// Rounds up: 3 documents in segments of 2 give (3 + 2 - 1) / 2 = 2. The sum is formed in 64 bits
// because it could wrap in 32, and a size of 0 gives 0 instead of a division by zero.
std::uint64_t segmentCount(const Header& header) {
  return header.documentsPerSegment == 0
             ? 0
             : (static_cast<std::uint64_t>(header.documents) + header.documentsPerSegment - 1) /
                   header.documentsPerSegment;
}

}  // namespace tessaly::inverted
