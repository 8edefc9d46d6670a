// SPDX-License-Identifier: GPL-3.0-or-later
// The byte layout of the inverted slot file, shared by its writer and its reader.
// Internal to retrieval/; invertedslots.h is the interface.
//
// All integers little-endian. The file is
//   header    96 bytes:  magic "TessInvS", u32 version, u32 slots (3249),
//                        u32 documents, u32 documents per segment (1..65536), u64 record file
//                        length, u64 ".inh" length, then for ".idx" and for ".vec":
//                        u64 length, i64 modification time (ns), u64 sample digest;
//                        u64 digest of the 88 bytes before it (the file's seed)
//   segments  one per run of `documents per segment` documents in record order (the
//             last may be shorter), each: the document table, 10 bytes a document
//             (u32 record offset, u16 slot count, i32 weight sum), then the postings
//             block of every slot 0..3248 in slot order (empty blocks take no bytes)
//   directory per segment: u64 file offset of its document table, u64 its digest, then
//             per slot u32 block length, u32 postings, u64 block digest
//   trailer   u64 file offset of the directory, u64 digest of directory and offset
// A block that is not empty starts with the width of its weights, 2 or 4 bytes (4 when
// one of them is not in 0..65535), then holds its postings in document order: the
// document's number in the segment minus the previous posting's (the first: minus 0)
// as one byte 0..254, or as 255 and two bytes; then the weight's low 16 or all 32 bits.
// Fixed widths rather than varints: the search decodes millions of postings a query,
// and a branch on each one's length cost more than the bytes saved.
// Every digest is digestUpdate (indexstamp.h) started from the file's seed, so a block
// or table taken from another file fails its digest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "engine/records.h"
#include "retrieval/status.h"

namespace tessaly::inverted {

inline constexpr std::string_view kMagic = "TessInvS";
inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::size_t kHeaderSize = 96;
inline constexpr std::size_t kTrailerSize = 16;
inline constexpr std::size_t kDocumentEntrySize = 10;
inline constexpr std::size_t kSlotEntrySize = 16;
inline constexpr std::size_t kSegmentDirectorySize =
    16 + kSlotEntrySize * static_cast<std::size_t>(kBigramSlots);
// Bytes at the start and at the end of ".idx" and ".vec" that the sample digest covers.
inline constexpr std::size_t kSampleBytes = 4096;

// What the file notes of ".idx" or ".vec": a rebuild that did not write this file
// gives them another modification time (and most often other lengths and samples).
struct SourceFile {
  std::uint64_t length = 0;
  std::int64_t modifiedNs = 0;
  std::uint64_t sample = 0;  // digest of the first and last kSampleBytes
  bool operator==(const SourceFile&) const = default;
};

struct Header {
  std::uint32_t documents = 0;
  std::uint32_t documentsPerSegment = 0;
  std::uint64_t recordLength = 0;
  std::uint64_t inhLength = 0;
  SourceFile idx;
  SourceFile vec;
  std::uint64_t seed = 0;  // the header's own digest (set by encodeHeader / decodeHeader)
};

// The 96 header bytes; sets header.seed.
std::string encodeHeader(Header& header);

// Reads the first kHeaderSize bytes of `bytes`. Returns why they are refused (another
// format or version, a wrong digest, impossible counts), or none.
std::optional<std::string> decodeHeader(std::string_view bytes, Header& header);

// Length, modification time and sample digest of the file at path now; none when it
// is missing or cannot be read.
std::optional<SourceFile> describeSourceFile(const std::string& path);

// Why the inverted slot file at path cannot be opened: kNotFound when it is not
// there, else kUnreadable.
Status openFailure(const std::string& path);

// Reads `count` bytes at `offset` into out; false when they are not all there (or the
// offset passes what std::fseek can reach here).
bool readAt(std::FILE* file, std::uint64_t offset, std::size_t count, unsigned char* out);

// The number of segments for a header's counts.
std::uint64_t segmentCount(const Header& header);

void appendUint64(std::string& out, std::uint64_t value);
std::uint64_t decodeUint64(const unsigned char* bytes);

inline constexpr std::uint32_t kMaxSegmentDocuments = 65536;
inline constexpr unsigned char kLongDelta = 255;  // a two-byte document step follows
}  // namespace tessaly::inverted
