// SPDX-License-Identifier: GPL-3.0-or-later
// Writer and reader of the stamp file, and the digest of the files it describes.
#include "retrieval/indexstamp.h"
#include "retrieval/indexfiles.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/records.h"
#include "platform/files.h"

namespace tessaly {
namespace {

constexpr char kMagic[8] = {'T', 'e', 's', 'S', 't', 'a', 'm', 'p'};
// Raised whenever the layout below changes; an older stamp then means a full build.
constexpr std::uint32_t kStampFormat = 1;
// The 64-bit FNV prime. It is odd, so multiplying by it modulo 2^64 never maps two different
// states to one.
constexpr std::uint64_t kDigestPrime = 1099511628211ull;
// The smallest record file entry: five int32, three empty counted texts (path and id
// keep their zero byte), the end of pairs and a sentence count of 0.
constexpr std::uint32_t kSmallestRecord = 20 + 3 + 3 + 2 + 2 + 2;

// Appends the low `count` bytes of value, lowest first, whatever the machine's byte order: 0x1234
// with count 2 becomes 34 12. Higher bits are dropped without a sign, so the value must fit.
void putBytes(std::string& out, std::uint64_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The length takes two bytes, so a text must stay below 65536 bytes for the reader to find its
// end.
void putText(std::string& out, const std::string& text) {
  putBytes(out, text.size(), 2);
  out += text;
}

// Reads the stamp front to back; every read checks the bytes left first.
class Reader {
 public:
  // Keeps only a view: the bytes must outlive the reader.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  // Undoes putBytes, for a count of at most 8. When too few bytes are left, neither value nor the
  // position changes.
  bool number(std::uint64_t& value, int count) {
    if (left() < static_cast<std::size_t>(count)) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
      // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and set all
      // the higher bits.
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    }
    at_ += static_cast<std::size_t>(count);
    return true;
  }
  // On failure the length may already be consumed, so a caller has to give up rather than read on.
  bool text(std::string& value) {
    std::uint64_t length = 0;
    if (!number(length, 2) || left() < length) return false;
    value.assign(bytes_.substr(at_, length));
    at_ += length;
    return true;
  }
  // Cannot wrap below zero: at_ only advances after a check against the bytes left.
  std::size_t left() const { return bytes_.size() - at_; }
  std::size_t at() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Returns false so that a check can set the reason and leave in one statement; why may be null.
bool refuse(std::string* why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

// Checks run from the outside in: magic, digest, format, fields, then the sums over all documents.
// On false, stamp may be partly filled, and parseIndexStamp drops it.
bool parseInto(std::string_view bytes, IndexStamp& stamp, std::string* why) {
  // The 16 bytes demanded here, magic and closing digest, keep the memcmp and the size() - 8 below
  // within the data.
  if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return refuse(why, "not a stamp file");
  }
  // The digest comes first so that damage anywhere reads as damage, not as a document.
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  Reader tail(bytes.substr(bytes.size() - 8));
  std::uint64_t stored = 0;
  tail.number(stored, 8);
  if (digestUpdate(kDigestStart, body) != stored) return refuse(why, "the stamp is damaged");

  Reader in(body.substr(sizeof kMagic));
  std::uint64_t format = 0;
  // Checked before any other field, since the layout of all that follows depends on it.
  if (!in.number(format, 4) || format != kStampFormat) {
    return refuse(why, "the stamp is of another format");
  }
  std::uint64_t profile = 0;
  std::uint64_t converters = 0;
  if (!in.text(stamp.inputs.program) || !in.number(profile, 8) || !in.number(converters, 2)) {
    return refuse(why, "the stamp ends early");
  }
  stamp.inputs.profile = profile;
  for (std::uint64_t i = 0; i < converters; ++i) {
    ConverterStamp converter;
    std::uint64_t present = 0;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
    if (!in.text(converter.name) || !in.number(present, 1) || !in.number(size, 8) ||
        !in.number(modified, 8)) {
      return refuse(why, "the stamp ends early");
    }
    if (present > 1) return refuse(why, "the stamp is damaged");
    converter.present = present == 1;
    converter.size = size;
    converter.modifiedNs = static_cast<std::int64_t>(modified);
    stamp.inputs.converters.push_back(std::move(converter));
  }
  for (FileDigest& file : stamp.files) {
    if (!in.number(file.length, 8) || !in.number(file.digest, 8)) {
      return refuse(why, "the stamp ends early");
    }
  }
  std::uint64_t count = 0;
  if (!in.number(count, 4)) return refuse(why, "the stamp ends early");
  // Each document takes at least 29 bytes: no count can promise more than are left.
  if (count > in.left() / 29) return refuse(why, "the stamp ends early");
  // The count is bounded by now, so a false one cannot trigger a huge reservation. The 29 bytes
  // are two empty texts (2 + 2), size and time (8 + 8), the flag (1) and two 4-byte numbers.
  stamp.documents.reserve(count);
  // Fewer than 2^32 documents, each adding less than 2^32, cannot overflow these 64-bit sums.
  std::uint64_t recordBytes = 0;
  std::uint64_t slots = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    StampedDocument document;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
    std::uint64_t reusable = 0;
    std::uint64_t recordLength = 0;
    std::uint64_t slotCount = 0;
    if (!in.text(document.link) || !in.text(document.id) || !in.number(size, 8) ||
        !in.number(modified, 8) || !in.number(reusable, 1) || !in.number(recordLength, 4) ||
        !in.number(slotCount, 4)) {
      return refuse(why, "the stamp ends early");
    }
    if (reusable > 1 || recordLength < kSmallestRecord || slotCount > kBigramSlots) {
      return refuse(why, "the stamp is damaged");
    }
    document.size = size;
    document.modifiedNs = static_cast<std::int64_t>(modified);
    document.reusable = reusable == 1;
    document.recordLength = static_cast<std::uint32_t>(recordLength);
    document.slotCount = static_cast<std::uint32_t>(slotCount);
    recordBytes += recordLength;
    slots += slotCount;
    stamp.documents.push_back(std::move(document));
  }
  if (in.left() != 0) return refuse(why, "the stamp is damaged");
  // The documents must account for each index file's exact length, because entryPlaces derives
  // every offset from the same numbers. Two documents with 3 and 5 slots need an idx file of two
  // heads and 8 slots. Passing the slot total to vecEntryBytes relies on its result being
  // proportional to the slots, with no fixed part per record.
  const std::uint64_t records = stamp.documents.size();
  if (stamp.files[0].length != recordBytes || stamp.files[1].length != kInhEntryBytes * records ||
      stamp.files[2].length != kIdxEntryHeadBytes * records + kSlotBytes * slots ||
      stamp.files[3].length != 0 || stamp.files[4].length != vecEntryBytes(slots)) {
    return refuse(why, "the stamp does not add up to the index files it names");
  }
  return true;
}

// unique_ptr calls its deleter only for a non-null pointer, so fclose never gets a null one here.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// Can be chained over chunks, but the result equals that of one call only if every chunk before
// the last is a multiple of 8 bytes long. Twelve bytes at once are one word and four single bytes;
// split as 4 + 8 they give another digest.
std::uint64_t digestUpdate(std::uint64_t digest, std::string_view bytes) {
  // FNV-1a over 8-byte words (bytes taken little-endian), with a byte-wise tail: fast
  // enough to read a large index once per rebuild, and the same on every platform.
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    for (int b = 0; b < 8; ++b) {
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i + b])) << (8 * b);
    }
    digest = (digest ^ word) * kDigestPrime;
    // Multiplication carries changes only towards higher bits; the shift brings them back down
    // into the low ones.
    digest ^= digest >> 29;
  }
  for (; i < bytes.size(); ++i) {
    digest = (digest ^ static_cast<unsigned char>(bytes[i])) * kDigestPrime;
  }
  return digest;
}

// An empty file is a valid result, length 0 with kDigestStart; nullopt means that opening or
// reading failed.
std::optional<FileDigest> digestFile(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(platform::openRegularFileForRead(path));
  if (!file) return std::nullopt;
  FileDigest result;
  result.digest = kDigestStart;
  // A multiple of 8, so the words of each chunk are the words of the whole file.
  std::string buffer(1 << 16, '\0');
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
    result.digest = digestUpdate(result.digest, std::string_view(buffer.data(), got));
    result.length += got;
    // A short read is the end or an error, which ferror tells apart below. Reading on would start
    // the next chunk off a word boundary.
    if (got < buffer.size()) break;
  }
  if (std::ferror(file.get())) return std::nullopt;
  return result;
}

// Field order and widths must mirror parseInto exactly. Nothing is validated here: writeStamp
// parses the result back before storing it.
std::string formatIndexStamp(const IndexStamp& stamp) {
  std::string out(kMagic, sizeof kMagic);
  putBytes(out, kStampFormat, 4);
  putText(out, stamp.inputs.program);
  putBytes(out, stamp.inputs.profile, 8);
  putBytes(out, stamp.inputs.converters.size(), 2);
  for (const ConverterStamp& converter : stamp.inputs.converters) {
    putText(out, converter.name);
    putBytes(out, converter.present ? 1 : 0, 1);
    putBytes(out, converter.size, 8);
    putBytes(out, static_cast<std::uint64_t>(converter.modifiedNs), 8);
  }
  for (const FileDigest& file : stamp.files) {
    putBytes(out, file.length, 8);
    putBytes(out, file.digest, 8);
  }
  putBytes(out, stamp.documents.size(), 4);
  for (const StampedDocument& document : stamp.documents) {
    putText(out, document.link);
    putText(out, document.id);
    putBytes(out, document.size, 8);
    putBytes(out, static_cast<std::uint64_t>(document.modifiedNs), 8);
    putBytes(out, document.reusable ? 1 : 0, 1);
    putBytes(out, document.recordLength, 4);
    putBytes(out, document.slotCount, 4);
  }
  // Covers everything before it, magic included, and is computed before its own 8 bytes are
  // appended.
  putBytes(out, digestUpdate(kDigestStart, out), 8);
  return out;
}

std::optional<IndexStamp> parseIndexStamp(std::string_view bytes, std::string* why) {
  IndexStamp stamp;
  if (!parseInto(bytes, stamp, why)) return std::nullopt;
  return stamp;
}

// Running sums in document order, so places[i] belongs to documents[i]. Each place is stored
// before its own lengths are added: records of 40, 50 and 60 bytes start 0, 40 and 90 bytes after
// the first.
std::vector<StoredEntryPlace> entryPlaces(const IndexStamp& stamp) {
  std::vector<StoredEntryPlace> places;
  places.reserve(stamp.documents.size());
  StoredEntryPlace next;
  for (const StampedDocument& document : stamp.documents) {
    places.push_back(next);
    next.recordOffset += document.recordLength;
    next.idxOffset += idxEntryBytes(document.slotCount);
    next.vecOffset += vecEntryBytes(document.slotCount);
  }
  return places;
}

}  // namespace tessaly
