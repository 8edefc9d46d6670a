// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the inverted slot file: one pass over ".idx" and ".vec" in record order,
// one segment of postings in memory at a time.
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/arithmetic.h"
#include "platform/files.h"
#include "platform/littleendian.h"
#include "retrieval/indexstamp.h"
#include "retrieval/indexfiles.h"
#include "retrieval/invertedslots.h"
#include "retrieval/invertedslotsformat.h"

namespace tessaly {
namespace {

using inverted::appendUint64;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

Status damaged(const std::string& cause, const std::string& path) {
  return Status::failure(StatusCode::kDamaged, cause, path);
}

// Also hands the file writer's own status to the caller, which reports it as a build's
// failure ("disk full: PATH").
Status writeFailed(const platform::FileStatus& status, platform::FileStatus* failure) {
  if (failure != nullptr) *failure = status;
  return Status::failure(StatusCode::kWriteFailed, platform::describeFileError(status.error),
                         status.path);
}

Status missingOrUnreadable(const std::string& path) {
  return platform::pathExists(path)
             ? Status::failure(StatusCode::kUnreadable, "the index file cannot be read", path)
             : Status::failure(StatusCode::kNotFound, "the index file is missing", path);
}

// One posting as collected: the document's number in its segment and its weight.
struct Posting {
  std::uint32_t document;
  std::uint32_t weight;
};

// A slot's postings as block bytes (invertedslotsformat.h).
void encodeBlock(const std::vector<Posting>& postings, std::string& block) {
  block.clear();
  if (postings.empty()) return;
  bool narrow = true;
  for (const Posting& posting : postings) narrow = narrow && posting.weight <= 0xFFFF;
  block.push_back(static_cast<char>(narrow ? 2 : 4));
  std::uint32_t previous = 0;
  for (const Posting& posting : postings) {
    const std::uint32_t step = posting.document - previous;
    if (step < inverted::kLongDelta) {
      block.push_back(static_cast<char>(step));
    } else {
      block.push_back(static_cast<char>(inverted::kLongDelta));
      appendUint16(block, static_cast<std::uint16_t>(step));
    }
    if (narrow) {
      appendUint16(block, static_cast<std::uint16_t>(posting.weight));
    } else {
      appendInt32(block, static_cast<std::int32_t>(posting.weight));
    }
    previous = posting.document;
  }
}

// The postings of one segment, collected slot by slot while its documents are read.
class SegmentBuilder {
 public:
  SegmentBuilder() : postings_(kBigramSlots) {}

  // Adds one document (its number in the segment is the count added so far).
  // REQUIRES: fewer than kMaxSegmentDocuments added since the last flush.
  void add(std::uint32_t recordOffset, const unsigned char* slots, const unsigned char* weights,
           std::uint32_t count) {
    const std::uint32_t document = documents_++;
    std::int64_t weightSum = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint16_t slot = decodeUint16(slots + 2 * i);
      const std::uint32_t weight = decodeUint32(weights + 4 * i);
      weightSum += static_cast<std::int32_t>(weight);
      postings_[slot].push_back({document, weight});
    }
    appendInt32(table_, static_cast<std::int32_t>(recordOffset));
    appendUint16(table_, static_cast<std::uint16_t>(count));
    appendInt32(table_, saturateToInt32(weightSum));
  }

  std::uint32_t documents() const { return documents_; }

  // Appends the document table and the blocks to `out`, the segment's directory entry
  // to `directory`, and starts the next segment empty.
  platform::FileStatus flush(platform::WritableFile& out, std::uint64_t seed,
                             std::string& directory) {
    appendUint64(directory, out.size());
    appendUint64(directory, digestUpdate(seed, table_));
    platform::FileStatus status = out.append(table_);
    for (std::size_t slot = 0; slot < postings_.size() && status.ok(); ++slot) {
      encodeBlock(postings_[slot], block_);
      appendInt32(directory, static_cast<std::int32_t>(block_.size()));
      appendInt32(directory, static_cast<std::int32_t>(postings_[slot].size()));
      appendUint64(directory, digestUpdate(seed, block_));
      status = out.append(block_);
      postings_[slot].clear();
    }
    table_.clear();
    documents_ = 0;
    return status;
  }

 private:
  std::vector<std::vector<Posting>> postings_;  // per slot, in document order
  std::string table_;
  std::string block_;
  std::uint32_t documents_ = 0;
};

// Reads exactly `count` bytes into `out`.
bool readExactly(std::FILE* file, std::size_t count, std::vector<unsigned char>& out) {
  out.resize(count);
  return count == 0 || std::fread(out.data(), 1, count, file) == count;
}

// Reads every entry of ".idx" and ".vec" and appends the segments; checks the entries
// as the index check does, since a file made from damaged entries would be trusted.
Status writeSegments(platform::FileStatus* failure, std::FILE* idx, std::FILE* vec,
                     const inverted::Header& header,
                     const std::string& indexBase, platform::WritableFile& out,
                     std::string& directory) {
  const std::string idxPath = indexBase + ".idx";
  const std::string vecPath = indexBase + ".vec";
  SegmentBuilder segment;
  std::vector<unsigned char> entry;
  std::vector<unsigned char> slots;
  std::vector<unsigned char> weights;
  std::uint32_t lastRecordOffset = 0;
  for (std::uint32_t document = 0; document < header.documents; ++document) {
    const std::string at = " (entry " + std::to_string(document) + ")";
    if (!readExactly(idx, 8, entry)) {
      return damaged("the slot lists end before the entries of the offsets file" + at, idxPath);
    }
    const std::int32_t count = decodeInt32(entry.data());
    const std::uint32_t recordOffset = decodeUint32(entry.data() + 4);
    if (count < 0 || count > kBigramSlots) {
      return damaged("a slot count is out of range" + at, idxPath);
    }
    if ((document > 0 && recordOffset <= lastRecordOffset) || recordOffset >= header.recordLength) {
      return damaged("a record offset is out of order or past the record file" + at, idxPath);
    }
    const auto n = static_cast<std::uint32_t>(count);
    if (!readExactly(idx, 2 * std::size_t{n}, slots)) {
      return damaged("the slot lists are cut short" + at, idxPath);
    }
    if (!readExactly(vec, 4 * std::size_t{n}, weights)) {
      return damaged("the weights end before the slot lists" + at, vecPath);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
      if (decodeUint16(slots.data() + 2 * i) >= kBigramSlots) {
        return damaged("a slot number is out of range" + at, idxPath);
      }
    }
    segment.add(recordOffset, slots.data(), weights.data(), n);
    lastRecordOffset = recordOffset;
    if (segment.documents() == header.documentsPerSegment || document + 1 == header.documents) {
      platform::FileStatus status = segment.flush(out, header.seed, directory);
      if (!status.ok()) return writeFailed(status, failure);
    }
  }
  if (std::fgetc(idx) != EOF) {
    return damaged("the slot lists hold more entries than the offsets file", idxPath);
  }
  if (std::fgetc(vec) != EOF) return damaged("the weights outlast the slot lists", vecPath);
  if (header.documents == 0 && header.recordLength > 0) {
    return damaged("the record file holds records, but the slot lists none", idxPath);
  }
  return Status::success();
}

Status writeFile(platform::FileStatus* failure, platform::FileWriter& writer,
                 const std::string& indexBase,
                 std::uint32_t documentsPerSegment, const std::string& path) {
  inverted::Header header;
  header.documentsPerSegment = documentsPerSegment;
  const std::string inhPath = indexBase + ".inh";
  const auto record = platform::fileIdentity(indexBase);
  if (!record) return missingOrUnreadable(indexBase);
  const auto inh = platform::fileIdentity(inhPath);
  if (!inh) return missingOrUnreadable(inhPath);
  const auto idxSource = inverted::describeSourceFile(indexBase + ".idx");
  if (!idxSource) return missingOrUnreadable(indexBase + ".idx");
  const auto vecSource = inverted::describeSourceFile(indexBase + ".vec");
  if (!vecSource) return missingOrUnreadable(indexBase + ".vec");
  if (inh->size % kInhEntryBytes != 0 || inh->size / kInhEntryBytes > 0xFFFFFFFFull) {
    return damaged("the offsets file does not hold whole entries", inhPath);
  }
  header.recordLength = record->size;
  header.inhLength = inh->size;
  header.documents = static_cast<std::uint32_t>(inh->size / kInhEntryBytes);
  header.idx = *idxSource;
  header.vec = *vecSource;

  InputFile idx(platform::openRegularFileForRead(indexBase + ".idx"));
  if (!idx) return missingOrUnreadable(indexBase + ".idx");
  InputFile vec(platform::openRegularFileForRead(indexBase + ".vec"));
  if (!vec) return missingOrUnreadable(indexBase + ".vec");
  std::setvbuf(idx.get(), nullptr, _IOFBF, 1 << 20);
  std::setvbuf(vec.get(), nullptr, _IOFBF, 1 << 20);

  std::unique_ptr<platform::WritableFile> out;
  platform::FileStatus opened = writer.open(path, platform::OpenMode::kTruncate, out);
  if (!opened.ok()) return writeFailed(opened, failure);
  platform::FileStatus status = out->append(encodeHeader(header));
  if (!status.ok()) return writeFailed(status, failure);
  std::string directory;
  Status written = writeSegments(failure, idx.get(), vec.get(), header, indexBase, *out, directory);
  if (!written.ok()) return written;
  const std::uint64_t directoryOffset = out->size();
  appendUint64(directory, directoryOffset);
  appendUint64(directory, digestUpdate(header.seed, directory));
  status = out->append(directory);
  if (status.ok()) status = out->close();
  if (!status.ok()) return writeFailed(status, failure);
  // A build that appended meanwhile would leave a file that describes neither version.
  if (inverted::describeSourceFile(indexBase + ".idx") != idxSource ||
      inverted::describeSourceFile(indexBase + ".vec") != vecSource) {
    return Status::failure(StatusCode::kBusy, "the index files changed while they were read",
                           indexBase + ".idx");
  }
  return Status::success();
}

}  // namespace

Status writeInvertedSlots(platform::FileWriter& writer, const std::string& indexBase,
                          std::uint32_t documentsPerSegment, platform::FileStatus* writeFailure) {
  if (documentsPerSegment == 0 || documentsPerSegment > inverted::kMaxSegmentDocuments) {
    return Status::failure(StatusCode::kInvalidArgument, "a segment holds 1 to 65536 documents");
  }
  const std::string path = indexBase + kInvertedSlotsExtension;
  Status status = writeFile(writeFailure, writer, indexBase, documentsPerSegment, path);
  // A file that was not written whole must not stay: a stale one is refused on load,
  // but a part-written one beside index files it was meant for is no better.
  if (!status.ok()) writer.remove(path);
  return status;
}

}  // namespace tessaly
