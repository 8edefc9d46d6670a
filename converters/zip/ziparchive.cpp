// SPDX-License-Identifier: GPL-3.0-or-later
// The zip archive reader: directory parsing and bounded inflation of single entries.
#include "converters/zip/ziparchive.h"

#include <zlib.h>

#include <algorithm>

namespace tessaly {
namespace {

// Reads single entries out of a zip archive held in memory. open() finds the end record from the
// back, takes over zip64 values if present, works out how many bytes precede the archive, and lets
// parseDirectory() fill entries_ and the name indexes. read() then checks an entry's declared
// sizes against the limits, follows its offset plus shift_ to the local header, and copies or
// inflates the data. Sizes and CRC are taken from the directory; the local header only supplies
// its signature and the lengths to skip. totalRead_ adds up over reads until the next open().
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kDirectoryHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
// The sizes below are the fixed parts of the records; names, extra fields and comments come on
// top. Each is checked against the bytes left before a field of that record is read.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kDirectoryHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
// 1 MiB. Entries up to this declared size skip the ratio test in read(), since small, repetitive
// files can compress extremely well and cost little memory.
constexpr std::uint64_t kRatioThreshold = 1ull << 20;

// Reads byte by byte, so neither alignment nor the machine's byte order matters: 34 12 gives
// 0x1234. The casts to unsigned char keep bytes from 0x80 up from being sign-extended. There is no
// bounds check: the caller must know that at + 1 lies inside b. The same holds for le32 and le64,
// which need 4 and 8 bytes.
std::uint16_t le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t le32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(le16(b, at)) | static_cast<std::uint32_t>(le16(b, at + 2)) << 16;
}

std::uint64_t le64(std::string_view b, std::size_t at) {
  return static_cast<std::uint64_t>(le32(b, at)) | static_cast<std::uint64_t>(le32(b, at + 4)) << 32;
}

ZipStatus failure(ZipError code, std::string message) { return {code, std::move(message)}; }

// Puts the entry's name in front, for example "entry word/document.xml: CRC mismatch".
ZipStatus entryFailure(ZipError code, const ZipEntry& entry, const std::string& cause) {
  return {code, "entry " + entry.name + ": " + cause};
}

// Removes one separator at most: "/a" becomes "a", "//a" becomes "/a". Applied both to stored
// names and to names asked for, so that the two meet in byBareName_ and byFoldedName_.
std::string_view withoutLeadingSlash(std::string_view name) {
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
  return name;
}

// Folds ASCII letters only and ignores the locale; bytes of non-ASCII characters stay as they are,
// so such letters still have to match in case.
std::string folded(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The zip64 extended information of a directory header replaces, in this order, those
// of the size, compressed size and offset fields that hold their all-ones marker.
bool applyZip64Extra(std::string_view extra, ZipEntry& entry, bool sizeMarked, bool compressedMarked,
                     bool offsetMarked) {
  std::size_t at = 0;
  // The extra data is a chain of fields, each a 2-byte id, a 2-byte length and that many bytes.
  // Fields with other ids are stepped over; one that claims to reach past the end stops the walk.
  while (at + 4 <= extra.size()) {
    const std::uint16_t id = le16(extra, at);
    const std::uint16_t length = le16(extra, at + 2);
    if (at + 4 + length > extra.size()) break;
    if (id == 0x0001) {
      std::string_view field = extra.substr(at + 4, length);
      std::size_t used = 0;
      // Takes the next 8 bytes. Only marked values are present, so positions are not fixed: if
      // just the offset is marked, it is the first value in the field, not the third. A field too
      // short for a marked value fails the entry.
      auto take = [&](std::uint64_t& value) {
        if (used + 8 > field.size()) return false;
        value = le64(field, used);
        used += 8;
        return true;
      };
      if (sizeMarked && !take(entry.size)) return false;
      if (compressedMarked && !take(entry.compressedSize)) return false;
      if (offsetMarked && !take(entry.localHeaderOffset)) return false;
      return true;
    }
    at += 4 + length;
  }
  // No zip64 field was found. That is fine only if nothing was marked; otherwise an all-ones
  // marker would pass for a real size or offset.
  return !(sizeMarked || compressedMarked || offsetMarked);
}

}  // namespace

const char* zipErrorName(ZipError code) {
  switch (code) {
    case ZipError::kNone: return "no error";
    case ZipError::kNotZip: return "not a zip archive";
    case ZipError::kTruncated: return "truncated archive";
    case ZipError::kEncrypted: return "encrypted";
    case ZipError::kUnsupported: return "unsupported";
    case ZipError::kTooLarge: return "too large";
    case ZipError::kCorrupt: return "corrupt";
    case ZipError::kMissing: return "missing";
  }
  return "unknown";
}

ZipArchive::ZipArchive(ZipLimits limits) : limits_(limits) {}

// Resets everything first, so an archive object can be reused and a failed open() leaves no
// entries of the previous archive behind. Pointers from find() point into entries_ and are invalid
// after this call.
ZipStatus ZipArchive::open(std::string_view archiveBytes) {
  bytes_ = archiveBytes;
  entries_.clear();
  byName_.clear();
  byBareName_.clear();
  byFoldedName_.clear();
  totalRead_ = 0;
  shift_ = 0;

  // The end record sits in the last 22 bytes plus a comment of up to 65535 bytes; the
  // last signature whose comment length reaches exactly to the end is taken first, so
  // that a signature inside the comment does not mislead.
  if (archiveBytes.size() < kEndSize) {
    // A file that begins with a local header's signature is taken for a zip that lost its end,
    // which gives the user a more useful message than "not a zip archive". rfind with position 0
    // is a plain starts-with test.
    return failure(archiveBytes.rfind("PK\x03\x04", 0) == 0 ? ZipError::kTruncated : ZipError::kNotZip,
                   archiveBytes.rfind("PK\x03\x04", 0) == 0 ? "the archive is cut short: it has no directory"
                                                             : "not a zip archive");
  }
  // The lowest place the end record can start. For 100000 bytes that is 100000 - 22 - 65535 =
  // 34443; a file too small for the longest comment is searched down to 0.
  const std::size_t lowest = archiveBytes.size() > kEndSize + 0xFFFF ? archiveBytes.size() - kEndSize - 0xFFFF : 0;
  std::size_t endAt = std::string_view::npos;
  std::size_t fallback = std::string_view::npos;
  // The decrement sits in the condition, so the body sees size - 22 first and lowest last, and the
  // unsigned index does not wrap when lowest is 0. Starting no higher than size - 22 keeps the
  // reads of the record's fixed fields inside the archive.
  for (std::size_t at = archiveBytes.size() - kEndSize + 1; at-- > lowest;) {
    if (le32(archiveBytes, at) != kEndSignature) continue;
    if (fallback == std::string_view::npos) fallback = at;
    if (at + kEndSize + le16(archiveBytes, at + 20) == archiveBytes.size()) {
      endAt = at;
      break;
    }
  }
  // No record's comment ended exactly at the end of the file, for instance because bytes were
  // added after the archive. The last signature seen is used then, and the checks that follow
  // decide whether it makes sense.
  if (endAt == std::string_view::npos) endAt = fallback;
  if (endAt == std::string_view::npos) {
    if (archiveBytes.rfind("PK\x03\x04", 0) == 0) {
      return failure(ZipError::kTruncated, "the archive is cut short: it has no directory");
    }
    return failure(ZipError::kNotZip, "not a zip archive");
  }

  std::uint64_t entryCount = le16(archiveBytes, endAt + 10);
  std::uint64_t directorySize = le32(archiveBytes, endAt + 12);
  std::uint64_t directoryOffset = le32(archiveBytes, endAt + 16);
  std::uint64_t directoryEnd = endAt;
  // 0xFFFF is let through because zip64 archives may use it as a marker here as well.
  if (le16(archiveBytes, endAt + 4) != 0 && le16(archiveBytes, endAt + 4) != 0xFFFF) {
    return failure(ZipError::kUnsupported, "archives split over several disks are not supported");
  }

  // An all-ones field says that the real value is in the zip64 record. 0xFFFF can also be a true
  // count of 65535 entries, so that count without a locator is not refused below.
  const bool zip64 = entryCount == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF;
  if (endAt >= kZip64LocatorSize && le32(archiveBytes, endAt - kZip64LocatorSize) == kZip64LocatorSignature) {
    const std::uint64_t recordOffset = le64(archiveBytes, endAt - kZip64LocatorSize + 8);
    // The record normally sits right before the locator; the stored offset is checked
    // against that place so a stub in front of the archive does not matter.
    const std::size_t expected = endAt - kZip64LocatorSize >= kZip64EndSize ? endAt - kZip64LocatorSize - kZip64EndSize : 0;
    std::size_t recordAt = std::string_view::npos;
    // recordOffset can be any 64-bit number, so it is compared with endAt before the subtraction,
    // which could wrap otherwise. The required 56 bytes keep the reads up to recordAt + 48 + 8 in
    // front of the end record.
    if (recordOffset <= endAt && endAt - recordOffset >= kZip64EndSize &&
        le32(archiveBytes, recordOffset) == kZip64EndSignature) {
      recordAt = recordOffset;
    } else if (endAt - kZip64LocatorSize >= kZip64EndSize && le32(archiveBytes, expected) == kZip64EndSignature) {
      recordAt = expected;
    }
    if (recordAt == std::string_view::npos) {
      // If no classic field holds a marker, a locator without its record is ignored and the
      // classic values stand.
      if (zip64) return failure(ZipError::kCorrupt, "the zip64 end record is missing");
    } else {
      // All three values are replaced, marked or not, and the directory now has to end where the
      // zip64 record starts instead of at the end record.
      entryCount = le64(archiveBytes, recordAt + 32);
      directorySize = le64(archiveBytes, recordAt + 40);
      directoryOffset = le64(archiveBytes, recordAt + 48);
      directoryEnd = recordAt;
    }
  } else if (zip64 && entryCount != 0xFFFF) {
    // A directory offset or size of all ones without a zip64 record: damaged.
    return failure(ZipError::kCorrupt, "the zip64 end record is missing");
  }

  if (directorySize > directoryEnd) {
    return failure(ZipError::kTruncated, "the archive's directory lies beyond its end");
  }
  // Where the directory really starts tells how many bytes precede the archive.
  const std::uint64_t directoryAt = directoryEnd - directorySize;
  // The directory ends right at directoryEnd, so its start follows from its size. Example: end
  // record at 550, size 50, stored offset 400. The directory starts at 500 and 100 bytes precede
  // the archive, which becomes shift_. A stored offset beyond the real start would make the shift
  // negative, meaning that bytes are missing.
  if (directoryOffset > directoryAt) {
    return failure(ZipError::kTruncated, "the archive's directory lies beyond its end");
  }
  shift_ = static_cast<std::int64_t>(directoryAt - directoryOffset);
  ZipStatus status = parseDirectory(directoryAt, directorySize, entryCount, directoryEnd);
  // A damaged header can turn up after many good ones; the entries read so far are dropped, so
  // callers see either the whole directory or nothing.
  if (!status) {
    entries_.clear();
    byName_.clear();
    byBareName_.clear();
    byFoldedName_.clear();
  }
  return status;
}

ZipStatus ZipArchive::parseDirectory(std::uint64_t directoryOffset, std::uint64_t directorySize,
                                     std::uint64_t entryCount, std::uint64_t directoryEnd) {
  // Both count checks come before reserve(), so a made-up count cannot cause a huge allocation.
  // The second uses that every header takes at least 46 bytes: 10 entries need a directory of 460
  // bytes or more.
  if (entryCount > limits_.maxEntries) {
    return failure(ZipError::kTooLarge, "the archive has " + std::to_string(entryCount) +
                                             " entries, more than the limit of " +
                                             std::to_string(limits_.maxEntries));
  }
  if (entryCount * kDirectoryHeaderSize > directorySize) {
    return failure(ZipError::kCorrupt, "the archive's directory is smaller than its entry count says");
  }
  directoryStart_ = directoryOffset;
  entries_.reserve(static_cast<std::size_t>(entryCount));
  std::uint64_t at = directoryOffset;
  for (std::uint64_t i = 0; i < entryCount; ++i) {
    // The bounds test must come first, as le32 reads without checking.
    if (at + kDirectoryHeaderSize > directoryEnd || le32(bytes_, at) != kDirectoryHeaderSignature) {
      return failure(ZipError::kCorrupt, "directory entry " + std::to_string(i + 1) + " is damaged");
    }
    const std::uint16_t flags = le16(bytes_, at + 8);
    const std::uint16_t nameLength = le16(bytes_, at + 28);
    const std::uint16_t extraLength = le16(bytes_, at + 30);
    const std::uint16_t commentLength = le16(bytes_, at + 32);
    // The three lengths are 16-bit, so this sum stays small; it is tested before the name and
    // extra field are cut out.
    const std::uint64_t next = at + kDirectoryHeaderSize + nameLength + extraLength + commentLength;
    if (next > directoryEnd) {
      return failure(ZipError::kCorrupt, "directory entry " + std::to_string(i + 1) + " is damaged");
    }
    ZipEntry entry;
    entry.name.assign(bytes_.substr(at + kDirectoryHeaderSize, nameLength));
    // Some writers use backslashes as separators. Stored names are unified here, before they are
    // indexed; find() does not convert the name it is given beyond its first character, so callers
    // ask with '/'.
    std::replace(entry.name.begin(), entry.name.end(), '\\', '/');
    entry.method = le16(bytes_, at + 10);
    entry.encrypted = (flags & 1) != 0;
    entry.crc32 = le32(bytes_, at + 16);
    entry.compressedSize = le32(bytes_, at + 20);
    entry.size = le32(bytes_, at + 24);
    entry.localHeaderOffset = le32(bytes_, at + 42);
    // The markers are noted before applyZip64Extra() overwrites the fields that hold them.
    const bool sizeMarked = entry.size == 0xFFFFFFFF;
    const bool compressedMarked = entry.compressedSize == 0xFFFFFFFF;
    const bool offsetMarked = entry.localHeaderOffset == 0xFFFFFFFF;
    if ((sizeMarked || compressedMarked || offsetMarked) &&
        !applyZip64Extra(bytes_.substr(at + kDirectoryHeaderSize + nameLength, extraLength), entry, sizeMarked,
                         compressedMarked, offsetMarked)) {
      return failure(ZipError::kCorrupt, "entry " + entry.name + ": damaged zip64 sizes");
    }
    entries_.push_back(std::move(entry));
    at = next;
  }
  // The indexes are filled once entries_ is complete. They hold positions in entries_, under the
  // name as stored, without a leading slash, and folded as well.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::string_view bare = withoutLeadingSlash(entries_[i].name);
    byName_.emplace(entries_[i].name, i);
    byBareName_.emplace(bare, i);
    byFoldedName_.emplace(folded(bare), i);
  }
  return {};
}

// The exact name wins; only then is a leading slash disregarded on either side, so
// "/word/document.xml" finds "word/document.xml" and the other way round. Returns null if neither
// lookup matches.
const ZipEntry* ZipArchive::find(std::string_view name) const {
  auto found = byName_.find(name);
  if (found != byName_.end()) return &entries_[found->second];
  const std::string_view bare = withoutLeadingSlash(name);
  found = byBareName_.find(bare);
  return found == byBareName_.end() ? nullptr : &entries_[found->second];
}

const ZipEntry* ZipArchive::findIgnoringCase(std::string_view name) const {
  // Tried first so that, where an archive holds both "A.xml" and "a.xml", the spelling asked for
  // is the one returned.
  if (const ZipEntry* exact = find(name)) return exact;
  const auto found = byFoldedName_.find(folded(withoutLeadingSlash(name)));
  return found == byFoldedName_.end() ? nullptr : &entries_[found->second];
}

// Looks names up through find(), so case matters here. A caller that wants to ignore case gets the
// entry from findIgnoringCase() and passes it to the other overload.
ZipStatus ZipArchive::read(std::string_view name, std::string& out) {
  out.clear();
  const ZipEntry* entry = find(name);
  if (entry == nullptr) return failure(ZipError::kMissing, "the archive has no entry " + std::string(name));
  return read(*entry, out);
}

// The order matters: everything that can be judged from the directory alone is refused before
// memory is allocated or data touched. On failure out is left empty.
ZipStatus ZipArchive::read(const ZipEntry& entry, std::string& out) {
  out.clear();
  if (entry.encrypted) return entryFailure(ZipError::kEncrypted, entry, "the entry is encrypted");
  if (entry.method != 0 && entry.method != 8) {
    return entryFailure(ZipError::kUnsupported, entry,
                        "compression method " + std::to_string(entry.method) + " is not supported");
  }
  if (entry.size > limits_.maxEntrySize) {
    return entryFailure(ZipError::kTooLarge, entry,
                        std::to_string(entry.size) + " bytes, more than the limit of " +
                            std::to_string(limits_.maxEntrySize));
  }
  // Compares with what is left of the budget instead of adding, so the sum cannot overflow, and
  // std::min keeps the difference from going below zero. With a limit of 100 and 70 already read,
  // an entry of 31 is refused. Reading the same entry twice counts twice.
  if (entry.size > limits_.maxTotalSize - std::min(totalRead_, limits_.maxTotalSize)) {
    return entryFailure(ZipError::kTooLarge, entry, "the archive's inflated size passes the limit");
  }
  // Integer division of the declared sizes: 10 MiB out of 10 KiB gives 1024. The 1 stands in for a
  // compressed size of 0, which would divide by zero.
  if (entry.size > kRatioThreshold && entry.size / std::max<std::uint64_t>(entry.compressedSize, 1) >= limits_.maxRatio) {
    return entryFailure(ZipError::kTooLarge, entry, "compression ratio above the limit");
  }

  // Offsets come from the file: compared before any sum, so that none can wrap around.
  const std::uint64_t shift = static_cast<std::uint64_t>(shift_);
  const std::uint64_t local = entry.localHeaderOffset + shift;
  // The first test makes local a valid position, and only then is the second subtraction
  // meaningful. shift itself is never larger than the archive, as open() derived it from a place
  // inside it.
  if (entry.localHeaderOffset > bytes_.size() - shift || bytes_.size() - local < kLocalHeaderSize) {
    return entryFailure(ZipError::kTruncated, entry, "the data lies beyond the archive's end");
  }
  if (le32(bytes_, local) != kLocalHeaderSignature) {
    return entryFailure(ZipError::kCorrupt, entry, "damaged local header");
  }
  // Name and extra lengths come from the local header because its extra field may differ in length
  // from the directory's; using the directory's lengths could miss the start of the data.
  const std::uint64_t dataAt = local + kLocalHeaderSize + le16(bytes_, local + 26) + le16(bytes_, local + 28);
  if (dataAt > bytes_.size() || bytes_.size() - dataAt < entry.compressedSize) {
    return entryFailure(ZipError::kTruncated, entry, "the data lies beyond the archive's end");
  }
  const std::string_view data = bytes_.substr(dataAt, entry.compressedSize);

  if (entry.method == 0) {
    // Stored data is its own content, so both sizes must agree.
    if (entry.compressedSize != entry.size) {
      return entryFailure(ZipError::kCorrupt, entry, "stored size and size differ");
    }
    out.assign(data);
  } else {
    z_stream stream{};
    // Negative window bits select raw deflate data, which has no zlib header or checksum; the CRC
    // at the end is what verifies the content.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
      return entryFailure(ZipError::kCorrupt, entry, "cannot start inflating");
    }
    // Inflation writes at most the declared size plus one byte: one more byte is enough
    // to tell that the data is longer than the directory says. So the caps checked on
    // the declared size above also bound what a lying entry can inflate to.
    std::size_t capacity = static_cast<std::size_t>(std::min<std::uint64_t>(entry.size + 1, 1 << 16));
    out.resize(capacity);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    std::uint64_t remainingIn = data.size();
    int result = Z_OK;
    while (true) {
      // zlib counts input in a 32-bit uInt, so larger data is handed over in pieces of up to 1
      // GiB. next_in is set only once: inflate() advances it, and the pieces lie next to each
      // other.
      if (stream.avail_in == 0 && remainingIn > 0) {
        stream.avail_in = static_cast<uInt>(std::min<std::uint64_t>(remainingIn, 1u << 30));
        remainingIn -= stream.avail_in;
      }
      const std::size_t produced = stream.total_out;
      // The buffer is full. If it already holds the extra byte, the data is too long and the loop
      // ends; otherwise it doubles, up to size + 1. For a size of 100000 the buffer goes from
      // 65536 to 100001.
      if (produced == out.size()) {
        if (produced > entry.size) break;
        out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(entry.size + 1, out.size() * 2)));
      }
      // Set anew in every round, because resize() may have moved the buffer.
      stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
      stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, 1u << 30));
      result = inflate(&stream, Z_NO_FLUSH);
      if (result == Z_STREAM_END) break;
      // Z_BUF_ERROR only means that no progress was possible. With all input used up the data ends
      // early; in other cases the next round supplies input or room and goes on.
      if (result == Z_BUF_ERROR && stream.avail_in == 0 && remainingIn == 0) break;
      if (result != Z_OK && result != Z_BUF_ERROR) break;
    }
    const std::uint64_t produced = stream.total_out;
    inflateEnd(&stream);
    out.resize(static_cast<std::size_t>(produced));
    // Tested before the result code: the loop may have stopped on the extra byte with Z_OK, which
    // would otherwise be reported as data that ends early.
    if (produced > entry.size) {
      out.clear();
      return entryFailure(ZipError::kCorrupt, entry, "the data is longer than the directory says");
    }
    if (result != Z_STREAM_END) {
      out.clear();
      if (result == Z_DATA_ERROR || result == Z_NEED_DICT || result == Z_MEM_ERROR) {
        return entryFailure(ZipError::kCorrupt, entry, "damaged compressed data");
      }
      return entryFailure(ZipError::kTruncated, entry, "the compressed data ends early");
    }
  }
  // Catches a deflate stream that ends properly but before the declared size; stored data has
  // already been compared.
  if (out.size() != entry.size) {
    out.clear();
    return entryFailure(ZipError::kCorrupt, entry, "the data is shorter than the directory says");
  }
  // Added before the CRC check, so an entry that fails it still uses up part of the total, as the
  // work of inflating it was done.
  totalRead_ += out.size();
  // crc32_z takes a size_t length, so the whole output can be summed in one call, unlike crc32
  // with its 32-bit length.
  const uLong crc = crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(out.data()), out.size());
  if (static_cast<std::uint32_t>(crc) != entry.crc32) {
    out.clear();
    return entryFailure(ZipError::kCorrupt, entry, "CRC mismatch");
  }
  return {};
}

}  // namespace tessaly
