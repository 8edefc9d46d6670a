// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the inverted slot file and the search over it: the postings of the query's
// slots give each document's shared slots and overlap, the document table its slot
// count and weight sum; the filters and fields are the walk's.
#include "retrieval/invertedslots.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/arithmetic.h"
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

// Blocks closer than this are read in one go: one larger read beats two seeks.
constexpr std::uint64_t kReadGap = 16384;

bool readAt(std::FILE* file, std::uint64_t offset, std::size_t count, unsigned char* out) {
  if (count == 0) return true;
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) return false;
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, count, file) == count;
}

Status refused(StatusCode code, const std::string& cause, const std::string& path) {
  return Status::failure(code, cause, path);
}

Status openFailure(const std::string& path) {
  return platform::pathExists(path)
             ? refused(StatusCode::kUnreadable, "the inverted slot file cannot be read", path)
             : refused(StatusCode::kNotFound, "there is no inverted slot file", path);
}

}  // namespace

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
    if (why != nullptr) *why = openFailure(path);
    return std::nullopt;
  }
  const std::uint64_t length = identity->size;
  std::string bytes(inverted::kHeaderSize, '\0');
  if (length < inverted::kHeaderSize + inverted::kTrailerSize ||
      !readAt(file.get(), 0, bytes.size(), reinterpret_cast<unsigned char*>(bytes.data()))) {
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
  if (record->size != header.recordLength ||
      inh->size != header.inhLength || idx->length != header.idx.length ||
      vec->length != header.vec.length) {
    return damaged("it was made from index files of other lengths");
  }
  if (!(*idx == header.idx) || !(*vec == header.vec)) {
    return damaged("the index files were rewritten after it was made");
  }
  if (header.inhLength != 12 * std::uint64_t{header.documents}) {
    return damaged("its document count does not match the offsets file");
  }

  // The directory: its size follows from the counts, and it must end at the trailer.
  const std::uint64_t segments = inverted::segmentCount(header);
  const std::uint64_t tables = std::uint64_t{header.documents} * inverted::kDocumentEntrySize;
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
  if (!readAt(file.get(), directoryOffset, directory.size(), at)) {
    return fail(StatusCode::kUnreadable, "the inverted slot file cannot be read");
  }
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
  loaded.recordOffsets_.reserve(header.documents);
  loaded.slotCounts_.reserve(header.documents);
  loaded.weightSums_.reserve(header.documents);
  for (std::uint64_t s = 0; s < segments; ++s) {
    const unsigned char* entry = at + s * inverted::kSegmentDirectorySize;
    Segment segment;
    segment.firstDocument = static_cast<std::uint32_t>(s * header.documentsPerSegment);
    segment.documents = std::min(header.documentsPerSegment, header.documents - segment.firstDocument);
    if (inverted::decodeUint64(entry) != position) return damaged("its directory is damaged");
    table.resize(std::size_t{segment.documents} * inverted::kDocumentEntrySize);
    if (position + table.size() > directoryOffset ||
        !readAt(file.get(), position, table.size(), reinterpret_cast<unsigned char*>(table.data()))) {
      return damaged("the inverted slot file is cut short");
    }
    if (digestUpdate(header.seed, table) != inverted::decodeUint64(entry + 8)) {
      return damaged("a document table is damaged");
    }
    std::uint64_t segmentSlots = 0;
    for (std::size_t d = 0; d < segment.documents; ++d) {
      const auto* row = reinterpret_cast<const unsigned char*>(table.data()) + d * 10;
      const std::uint32_t recordOffset = decodeUint32(row);
      const std::uint16_t count = decodeUint16(row + 4);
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
    segment.blockOffsets.resize(kBigramSlots + 1);
    segment.postingCounts.resize(kBigramSlots);
    segment.blockDigests.resize(kBigramSlots);
    std::uint64_t postings = 0;
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(kBigramSlots); ++slot) {
      const unsigned char* slotEntry = entry + 16 + slot * inverted::kSlotEntrySize;
      segment.blockOffsets[slot] = position;
      position += decodeUint32(slotEntry);
      segment.postingCounts[slot] = decodeUint32(slotEntry + 4);
      segment.blockDigests[slot] = inverted::decodeUint64(slotEntry + 8);
      postings += segment.postingCounts[slot];
    }
    segment.blockOffsets[kBigramSlots] = position;
    if (position > directoryOffset) return damaged("its directory is damaged");
    // Every stored slot of a document is one posting of that slot.
    if (postings != segmentSlots) return damaged("its directory does not match the document table");
    slotTotal += segmentSlots;
    loaded.segments_.push_back(std::move(segment));
  }
  if (position != directoryOffset) return damaged("its directory is damaged");
  if (header.vec.length != 4 * slotTotal ||
      header.idx.length != 8 * std::uint64_t{header.documents} + 2 * slotTotal) {
    return damaged("its slot counts do not match the index files");
  }
  if (header.documents == 0 && header.recordLength > 0) {
    return damaged("it lists no document, but the record file holds records");
  }
  return loaded;
}

Status InvertedSlots::searchSegments(const QueryProfile& query,
                                     const std::vector<uint16_t>& querySlots, std::size_t first,
                                     std::size_t last, std::vector<HitRecord>& hits) const {
  InputFile file(platform::openRegularFileForRead(path_));
  if (!file) return openFailure(path_);
  auto damaged = [&](const std::string& cause) {
    return refused(StatusCode::kDamaged, cause, path_);
  };
  std::vector<std::uint32_t> shared;
  std::vector<std::int64_t> overlap;
  std::vector<unsigned char> buffer;
  std::vector<std::uint64_t> blockStart(querySlots.size());  // in `buffer`
  const auto queryNonZero = static_cast<std::uint32_t>(query.nonZero);
  for (std::size_t s = first; s < last; ++s) {
    const Segment& segment = segments_[s];
    // Read the query's blocks, runs of near ones in one read each.
    buffer.clear();
    for (std::size_t i = 0; i < querySlots.size();) {
      const std::uint64_t runStart = segment.blockOffsets[querySlots[i]];
      std::size_t j = i;
      std::uint64_t runEnd = segment.blockOffsets[querySlots[j] + 1];
      while (j + 1 < querySlots.size() &&
             segment.blockOffsets[querySlots[j + 1]] <= runEnd + kReadGap) {
        ++j;
        runEnd = segment.blockOffsets[querySlots[j] + 1];
      }
      const std::size_t base = buffer.size();
      buffer.resize(base + static_cast<std::size_t>(runEnd - runStart));
      if (!readAt(file.get(), runStart, static_cast<std::size_t>(runEnd - runStart),
                  buffer.data() + base)) {
        return damaged("the inverted slot file is cut short");
      }
      for (; i <= j; ++i) blockStart[i] = base + (segment.blockOffsets[querySlots[i]] - runStart);
    }

    shared.assign(segment.documents, 0);
    overlap.assign(segment.documents, 0);
    for (std::size_t i = 0; i < querySlots.size(); ++i) {
      const uint16_t slot = querySlots[i];
      const std::uint64_t blockLength = segment.blockOffsets[slot + 1] - segment.blockOffsets[slot];
      const unsigned char* at = buffer.data() + blockStart[i];
      const unsigned char* end = at + blockLength;
      const std::string_view block(reinterpret_cast<const char*>(at), blockLength);
      if (digestUpdate(blockSeed_, block) != segment.blockDigests[slot]) {
        return damaged("a postings block is damaged");
      }
      const std::int32_t queryWeight = (*query.weights)[slot];
      std::uint32_t document = 0;
      for (std::uint32_t p = 0; p < segment.postingCounts[slot]; ++p) {
        std::uint32_t delta = 0;
        std::uint32_t weight = 0;
        // The number must stay inside the segment: a damaged block could point anywhere.
        if (!inverted::readVarint(at, end, delta) || !inverted::readVarint(at, end, weight) ||
            delta >= segment.documents - document) {
          return damaged("a postings block does not decode");
        }
        document += delta;
        ++shared[document];
        overlap[document] += slotOverlap(static_cast<std::int32_t>(weight), queryWeight);
      }
      if (at != end) return damaged("a postings block does not decode");
    }

    for (std::uint32_t d = 0; d < segment.documents; ++d) {
      const std::uint32_t documentShared = shared[d];
      if (documentShared == 0) continue;
      const std::uint32_t document = segment.firstDocument + d;
      const std::uint32_t count = slotCounts_[document];
      if (!passesCandidateFilters(queryNonZero, count, documentShared)) continue;
      HitRecord hit;
      hit.recordOffset = recordOffsets_[document];
      hit.documentWeightSum = weightSums_[document];
      hit.documentNonZero = static_cast<std::int32_t>(count);
      hit.shared = static_cast<std::int32_t>(documentShared);
      hit.overlap = saturateToInt32(overlap[d]);
      hits.push_back(hit);
    }
  }
  return Status::success();
}

Status InvertedSlots::collectCandidates(const QueryProfile& query, unsigned threads,
                                        Candidates& candidates) const {
  if (query.weights == nullptr || segments_.empty()) return Status::success();
  std::vector<uint16_t> querySlots;
  for (std::size_t slot = 0; slot < static_cast<std::size_t>(kBigramSlots); ++slot) {
    if ((*query.weights)[slot] > 0) querySlots.push_back(static_cast<uint16_t>(slot));
  }
  // A document sharing no slot with the query never passes the walk's filters.
  if (querySlots.empty()) return Status::success();

  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t parts = std::min<std::size_t>(threads, segments_.size());
  std::vector<std::vector<HitRecord>> hits(parts);
  std::vector<Status> results(parts);
  auto runPart = [&](std::size_t part) {
    results[part] = searchSegments(query, querySlots, part * segments_.size() / parts,
                                   (part + 1) * segments_.size() / parts, hits[part]);
  };
  std::vector<std::thread> workers;
  for (std::size_t part = 1; part < parts; ++part) {
    try {
      workers.emplace_back(runPart, part);
    } catch (const std::system_error&) {
      runPart(part);  // no thread to be had: the same work on this one
    }
  }
  runPart(0);
  for (std::thread& worker : workers) worker.join();

  for (const Status& result : results) {
    if (!result.ok()) return result;
  }
  // Parts cover ascending runs of documents, so appending in part order keeps the
  // walk's order; emplace keeps an offset's first hit, as the walk does.
  for (const std::vector<HitRecord>& part : hits) {
    for (const HitRecord& hit : part) candidates.emplace_hint(candidates.end(), hit.recordOffset, hit);
  }
  return Status::success();
}

}  // namespace tessaly
