// SPDX-License-Identifier: GPL-3.0-or-later
// The search over the inverted slot file: the postings of the query's slots give each
// document's shared slots and overlap, the document table its slot count and weight
// sum; the filters and the fields are the walk's.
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
#include "retrieval/invertedslots.h"
#include "retrieval/invertedslotsformat.h"

namespace tessaly {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

// The window a search reads the file through. Blocks come in ascending file order, so
// one window serves many of them, and a fresh buffer of a whole segment's blocks (which
// costs a page fault per 4 KiB on first touch) is never needed.
constexpr std::size_t kWindowSize = std::size_t{1} << 16;

// Reads ascending ranges of one file through a window that moves forward.
class WindowReader {
 public:
  explicit WindowReader(std::FILE* file) : file_(file) {}

  // The `count` bytes at `offset`, valid until the next call; null when the file does
  // not hold them.
  const unsigned char* read(std::uint64_t offset, std::size_t count) {
    if (offset >= start_ && offset + count <= start_ + length_) {
      return window_.get() + (offset - start_);
    }
    const std::size_t want = std::max(count, kWindowSize);
    if (want > capacity_) {
      window_ = std::make_unique_for_overwrite<unsigned char[]>(want);
      capacity_ = want;
    }
    if (offset != position_) {
      if (offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) return nullptr;
      if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return nullptr;
    }
    start_ = offset;
    length_ = std::fread(window_.get(), 1, want, file_);
    position_ = offset + length_;
    return length_ >= count ? window_.get() : nullptr;
  }

 private:
  std::FILE* file_;
  std::unique_ptr<unsigned char[]> window_;
  std::size_t capacity_ = 0;
  std::uint64_t start_ = 0;
  std::size_t length_ = 0;
  std::uint64_t position_ = 0;
};

// What the postings of the query's slots add up to for one document of a segment.
struct Tally {
  std::int64_t overlap;
  std::uint32_t shared;
};

// Adds the postings of one block (after its width byte) to the tallies of the
// segment's documents. False when the block does not decode to exactly `postings`
// postings inside the segment. Templated on the weight width, so the loop over
// millions of postings has no branch on it.
template <int WeightBytes>
bool addPostings(const unsigned char* at, const unsigned char* end, std::uint32_t postings,
                 std::uint32_t documents, std::int32_t queryWeight, Tally* tallies) {
  std::uint32_t document = 0;
  if (static_cast<std::uint64_t>(end - at) == std::uint64_t{postings} * (1 + WeightBytes)) {
    // Every posting in its short form (a long one takes two bytes more, and the block's
    // length has no room for one): no length to test per posting, the common case of
    // a slot that many documents use. A step byte of 255 cannot stand here in a block
    // that passed its digest; it would only move the number further, which the range
    // test below still keeps inside the segment.
    for (std::uint32_t p = 0; p < postings; ++p, at += 1 + WeightBytes) {
      const std::uint32_t step = at[0];
      const std::uint32_t weight = WeightBytes == 2 ? decodeUint16(at + 1) : decodeUint32(at + 1);
      if (step >= documents - document) return false;
      document += step;
      Tally& tally = tallies[document];
      ++tally.shared;
      tally.overlap += slotOverlap(static_cast<std::int32_t>(weight), queryWeight);
    }
    return true;
  }
  for (std::uint32_t p = 0; p < postings; ++p) {
    if (end - at < 1 + WeightBytes) return false;
    std::uint32_t step = *at++;
    if (step == inverted::kLongDelta) {
      if (end - at < 2 + WeightBytes) return false;
      step = decodeUint16(at);
      at += 2;
    }
    const std::uint32_t weight = WeightBytes == 2 ? decodeUint16(at) : decodeUint32(at);
    at += WeightBytes;
    // A damaged block could point anywhere: the number must stay inside the segment.
    if (step >= documents - document) return false;
    document += step;
    Tally& tally = tallies[document];
    ++tally.shared;
    tally.overlap += slotOverlap(static_cast<std::int32_t>(weight), queryWeight);
  }
  return at == end;
}

}  // namespace

Status InvertedSlots::searchSegments(const QueryProfile& query,
                                     const std::vector<uint16_t>& querySlots, std::size_t first,
                                     std::size_t last, std::vector<HitRecord>& hits) const {
  InputFile file(platform::openRegularFileForRead(path_));
  if (!file) return inverted::openFailure(path_);
  auto damaged = [&](const std::string& cause) {
    return Status::failure(StatusCode::kDamaged, cause, path_);
  };
  std::vector<Tally> tallies;
  // Room for every document of the part up front: pages never written cost nothing,
  // while growing by copies touches (and faults in) about twice the memory.
  hits.reserve(segments_[last - 1].firstDocument + segments_[last - 1].documents -
               segments_[first].firstDocument);
  std::setvbuf(file.get(), nullptr, _IONBF, 0);  // the window is the buffer
  WindowReader reader(file.get());
  const auto queryNonZero = static_cast<std::uint32_t>(query.nonZero);
  for (std::size_t s = first; s < last; ++s) {
    const Segment& segment = segments_[s];
    tallies.assign(segment.documents, Tally{0, 0});
    for (std::size_t i = 0; i < querySlots.size(); ++i) {
      const uint16_t slot = querySlots[i];
      const auto blockLength =
          static_cast<std::size_t>(segment.blockOffsets[slot + 1] - segment.blockOffsets[slot]);
      const unsigned char* at = reader.read(segment.blockOffsets[slot], blockLength);
      if (at == nullptr) return damaged("the inverted slot file is cut short");
      const unsigned char* end = at + blockLength;
      const std::string_view block(reinterpret_cast<const char*>(at), blockLength);
      if (digestUpdate(blockSeed_, block) != segment.blockDigests[slot]) {
        return damaged("a postings block is damaged");
      }
      const std::int32_t queryWeight = (*query.weights)[slot];
      const std::uint32_t postings = segment.postingCounts[slot];
      bool decoded = postings == 0 && blockLength == 0;
      if (blockLength > 0 && *at == 2) {
        decoded =
            addPostings<2>(at + 1, end, postings, segment.documents, queryWeight, tallies.data());
      } else if (blockLength > 0 && *at == 4) {
        decoded =
            addPostings<4>(at + 1, end, postings, segment.documents, queryWeight, tallies.data());
      }
      if (!decoded) return damaged("a postings block does not decode");
    }

    for (std::uint32_t d = 0; d < segment.documents; ++d) {
      const std::uint32_t documentShared = tallies[d].shared;
      if (documentShared == 0) continue;
      const std::uint32_t document = segment.firstDocument + d;
      const std::uint32_t count = slotCounts_[document];
      if (!passesCandidateFilters(queryNonZero, count, documentShared)) continue;
      HitRecord hit;
      hit.recordOffset = recordOffsets_[document];
      hit.documentWeightSum = weightSums_[document];
      hit.documentNonZero = static_cast<std::int32_t>(count);
      hit.shared = static_cast<std::int32_t>(documentShared);
      hit.overlap = saturateToInt32(tallies[d].overlap);
      hits.push_back(hit);
    }
  }
  return Status::success();
}

Status InvertedSlots::collectCandidates(const QueryProfile& query, unsigned threads,
                                        Candidates& candidates) const {
  std::vector<HitRecord> hits;
  const Status status = collectHits(query, threads, hits);
  if (!status.ok()) return status;
  // In ascending record offset already: each hit goes to the end of the map; emplace
  // keeps an offset's first hit, as the walk does.
  for (const HitRecord& hit : hits) candidates.emplace_hint(candidates.end(), hit.recordOffset, hit);
  return Status::success();
}

Status InvertedSlots::collectHits(const QueryProfile& query, unsigned threads,
                                  std::vector<HitRecord>& out) const {
  out.clear();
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
  // walk's order.
  std::size_t total = 0;
  for (const std::vector<HitRecord>& part : hits) total += part.size();
  out.reserve(total);
  for (const std::vector<HitRecord>& part : hits) out.insert(out.end(), part.begin(), part.end());
  return Status::success();
}

}  // namespace tessaly
