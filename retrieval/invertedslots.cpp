// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the inverted slot file: its header, directory and document tables, checked
// against themselves and against the index files beside it.
#include "retrieval/invertedslots.h"
#include "retrieval/indexfiles.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/files.h"
#include "platform/littleendian.h"
#include "retrieval/indexstamp.h"
#include "retrieval/invertedslotsformat.h"

namespace tessaly {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

Status refused(StatusCode code, const std::string& cause, const std::string& path) {
  return Status::failure(code, cause, path);
}

}  // namespace

// Reads the header first, then the directory found from the file's end, then each segment's
// document table. The postings blocks are not read here: their offsets, counts and digests are
// only recorded, and searchSegments checks each block's digest when a query needs it. A refusal
// returns nullopt, with the reason in `why` unless that is null, and the partly filled `loaded` is
// dropped.
std::optional<InvertedSlots> InvertedSlots::load(const std::string& indexBase, Status* why) {
  InvertedSlots loaded;
  loaded.path_ = indexBase + kInvertedSlotsExtension;
  const std::string& path = loaded.path_;
  auto fail = [&](StatusCode code, const std::string& cause) -> std::optional<InvertedSlots> {
    if (why != nullptr) *why = refused(code, cause, path);
    return std::nullopt;
  };
  auto damaged = [&](const std::string& cause) { return fail(StatusCode::kDamaged, cause); };

  const auto identity = platform::fileIdentity(path);
  InputFile file(platform::openRegularFileForRead(path));
  if (!identity || !file) {
    if (why != nullptr) *why = inverted::openFailure(path);
    return std::nullopt;
  }
  // The directory is located by counting back from this length, so every later bound rests on it.
  const std::uint64_t length = identity->size;
  std::string bytes(inverted::kHeaderSize, '\0');
  if (length < inverted::kHeaderSize + inverted::kTrailerSize ||
      !inverted::readAt(file.get(), 0, bytes.size(),
                        reinterpret_cast<unsigned char*>(bytes.data()))) {
    return damaged("the inverted slot file is cut short");
  }
  inverted::Header header;
  if (auto problem = inverted::decodeHeader(bytes, header)) return damaged(*problem);

  // Made from the index files there now? Lengths first, then what tells a rewrite.
  const auto record = platform::fileIdentity(indexBase);
  const auto inh = platform::fileIdentity(indexBase + ".inh");
  const auto idx = inverted::describeSourceFile(indexBase + ".idx");
  const auto vec = inverted::describeSourceFile(indexBase + ".vec");
  if (!record || !inh || !idx || !vec) {
    return damaged("the index files it was made from cannot all be read");
  }
  if (record->size != header.recordLength || inh->size != header.inhLength ||
      idx->length != header.idx.length || vec->length != header.vec.length) {
    return damaged("it was made from index files of other lengths");
  }
  // Descriptions can agree on length and still differ, so a rewrite that kept the size is reported
  // apart from a change of length.
  if (!(*idx == header.idx) || !(*vec == header.vec)) {
    return damaged("the index files were rewritten after it was made");
  }
  // The offsets file has one fixed-size entry per document. Its length was matched to the file on
  // disk just above, so this ties the header's count to the real index.
  if (header.inhLength != kInhEntryBytes * header.documents) {
    return damaged("its document count does not match the offsets file");
  }

  // The directory: its size follows from the counts, and it must end at the trailer.
  const std::uint64_t segments = inverted::segmentCount(header);
  const std::uint64_t tables = std::uint64_t{header.documents} * inverted::kDocumentEntrySize;
  // Dividing the length avoids multiplying an unchecked count, and bounds the directory buffer
  // allocated below by roughly the size of the file.
  if (segments > length / inverted::kSegmentDirectorySize || tables > length) {
    return damaged("the inverted slot file is cut short");
  }
  const std::uint64_t directorySize = segments * inverted::kSegmentDirectorySize;
  const std::uint64_t directoryOffset = length - inverted::kTrailerSize - directorySize;
  if (directoryOffset < inverted::kHeaderSize + tables) {
    return damaged("the inverted slot file is cut short");
  }
  std::string directory(static_cast<std::size_t>(directorySize + inverted::kTrailerSize), '\0');
  auto* at = reinterpret_cast<unsigned char*>(directory.data());
  if (!inverted::readAt(file.get(), directoryOffset, directory.size(), at)) {
    return fail(StatusCode::kUnreadable, "the inverted slot file cannot be read");
  }
  // All but the last 8 bytes, which hold the digest itself. The directory's own offset, stored
  // just before that digest, is therefore covered too.
  const std::string_view covered(directory.data(), directory.size() - 8);
  if (inverted::decodeUint64(at + directorySize) != directoryOffset ||
      digestUpdate(header.seed, covered) != inverted::decodeUint64(at + directorySize + 8)) {
    return damaged("its directory is damaged");
  }
  loaded.blockSeed_ = header.seed;

  // Segments and document tables, each checked against its digest and the index.
  std::uint64_t position = inverted::kHeaderSize;
  std::uint64_t slotTotal = 0;
  std::string table;
  // The count was checked against the space before the directory, so a damaged header cannot cause
  // an outsized reservation here.
  loaded.recordOffsets_.reserve(header.documents);
  loaded.slotCounts_.reserve(header.documents);
  loaded.weightSums_.reserve(header.documents);
  for (std::uint64_t s = 0; s < segments; ++s) {
    const unsigned char* entry = at + s * inverted::kSegmentDirectorySize;
    Segment segment;
    // The last segment may be smaller: with 2500 documents at 1000 per segment, segment 2 starts
    // at 2000 and holds min(1000, 500) = 500.
    segment.firstDocument = static_cast<std::uint32_t>(s * header.documentsPerSegment);
    segment.documents =
        std::min(header.documentsPerSegment, header.documents - segment.firstDocument);
    if (inverted::decodeUint64(entry) != position) return damaged("its directory is damaged");
    table.resize(std::size_t{segment.documents} * inverted::kDocumentEntrySize);
    if (position + table.size() > directoryOffset ||
        !inverted::readAt(file.get(), position, table.size(),
                          reinterpret_cast<unsigned char*>(table.data()))) {
      return damaged("the inverted slot file is cut short");
    }
    if (digestUpdate(header.seed, table) != inverted::decodeUint64(entry + 8)) {
      return damaged("a document table is damaged");
    }
    std::uint64_t segmentSlots = 0;
    for (std::size_t d = 0; d < segment.documents; ++d) {
      // A row is 10 bytes: record offset (4), slot count (2), weight sum (4).
      const auto* row = reinterpret_cast<const unsigned char*>(table.data()) + d * 10;
      const std::uint32_t recordOffset = decodeUint32(row);
      const std::uint16_t count = decodeUint16(row + 4);
      // Offsets must rise strictly, across segment borders too, because recordOffsets_ spans all
      // segments. collectCandidates relies on this order when it inserts each hit at the end of
      // its map.
      if ((!loaded.recordOffsets_.empty() && recordOffset <= loaded.recordOffsets_.back()) ||
          recordOffset >= header.recordLength || count > kBigramSlots) {
        return damaged("a document table does not match the index");
      }
      loaded.recordOffsets_.push_back(recordOffset);
      loaded.slotCounts_.push_back(count);
      loaded.weightSums_.push_back(decodeInt32(row + 6));
      segmentSlots += count;
    }
    position += table.size();
    // One offset more than there are slots, so that a block's length is always the next offset
    // minus its own, the last slot included.
    segment.blockOffsets.resize(kBigramSlots + 1);
    segment.postingCounts.resize(kBigramSlots);
    segment.blockDigests.resize(kBigramSlots);
    std::uint64_t postings = 0;
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(kBigramSlots); ++slot) {
      const unsigned char* slotEntry = entry + 16 + slot * inverted::kSlotEntrySize;
      // The directory stores lengths, not offsets. From position 1000, lengths 30, 0 and 12 give
      // offsets 1000, 1030, 1030 and end at 1042; a slot without postings has an empty block.
      segment.blockOffsets[slot] = position;
      position += decodeUint32(slotEntry);
      segment.postingCounts[slot] = decodeUint32(slotEntry + 4);
      segment.blockDigests[slot] = inverted::decodeUint64(slotEntry + 8);
      postings += segment.postingCounts[slot];
    }
    segment.blockOffsets[kBigramSlots] = position;
    // Checked before the segment is kept, so no recorded block range reaches into the directory.
    if (position > directoryOffset) return damaged("its directory is damaged");
    // Every stored slot of a document is one posting of that slot.
    if (postings != segmentSlots) return damaged("its directory does not match the document table");
    slotTotal += segmentSlots;
    loaded.segments_.push_back(std::move(segment));
  }
  if (position != directoryOffset) return damaged("its directory is damaged");
  // Documents with 3 and 0 slots give a slotTotal of 3, hence 4 * 3 = 12 bytes of ".vec" and 8 * 2
  // + 2 * 3 = 22 of ".idx".
  if (header.vec.length != 4 * slotTotal ||
      header.idx.length != 8 * std::uint64_t{header.documents} + 2 * slotTotal) {
    return damaged("its slot counts do not match the index files");
  }
  // Without documents the loop above compares no record offset with the record file's length, so
  // this case needs its own test.
  if (header.documents == 0 && header.recordLength > 0) {
    return damaged("it lists no document, but the record file holds records");
  }
  return loaded;
}

}  // namespace tessaly
