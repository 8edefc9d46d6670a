// SPDX-License-Identifier: GPL-3.0-or-later
// The candidate walk: pre-filter on slot counts, overlap from the ".vec" weights,
// second filter, scores and the ranking.
#include "retrieval/searchwalk.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "engine/arithmetic.h"
#include "platform/littleendian.h"

namespace tessaly {
namespace {

constexpr std::size_t kVecBufferSize = 1 << 16;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads ".vec" forward through its own buffer. Examined entries come in ascending
// offset order, so most reads are served from the buffer and the file is read
// sequentially instead of with one seek per candidate.
class VecReader {
 public:
  explicit VecReader(std::FILE* file) : file_(file) {}

  // Copies `count` weights starting at weight index `first` into out; false when the
  // file does not hold them all (damaged, or still being written by a build).
  bool read(uint64_t first, uint32_t count, std::vector<int32_t>& out) {
    const uint64_t begin = first * 4;
    const uint64_t size = static_cast<uint64_t>(count) * 4;
    if (!fill(begin, size)) return false;
    const unsigned char* bytes = buffer_.data() + (begin - bufferStart_);
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i) out[i] = decodeInt32(bytes + 4 * i);
    return true;
  }

 private:
  bool fill(uint64_t begin, uint64_t size) {
    if (begin >= bufferStart_ && begin + size <= bufferStart_ + bufferLength_) return true;
    const uint64_t want = std::max<uint64_t>(size, kVecBufferSize);
    if (buffer_.size() < want) buffer_.resize(want);
    if (begin != filePosition_) {
      if (begin > static_cast<uint64_t>(std::numeric_limits<long>::max())) return false;
      if (std::fseek(file_, static_cast<long>(begin), SEEK_SET) != 0) return false;
    }
    bufferStart_ = begin;
    bufferLength_ = std::fread(buffer_.data(), 1, want, file_);
    filePosition_ = begin + bufferLength_;
    // A short read at the end of the file may still cover this request.
    return bufferLength_ >= size;
  }

  std::FILE* file_;
  std::vector<unsigned char> buffer_;
  uint64_t bufferStart_ = 0;
  uint64_t bufferLength_ = 0;
  uint64_t filePosition_ = 0;
};

uint32_t entryWord(const SlotLists& lists, std::size_t p) {
  return static_cast<uint32_t>(lists[p]) | (static_cast<uint32_t>(lists[p + 1]) << 16);
}

int32_t queryWeightAt(const QueryProfile& query, uint16_t slot) {
  // A damaged ".idx" may name a slot beyond the vector; it matches nothing.
  return slot < kBigramSlots ? (*query.weights)[slot] : 0;
}

}  // namespace

void loadSlotListsFile(const std::string& path, SlotLists& lists) {
  lists.clear();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return;
  // The size taken first only sizes the buffer: the file is read to its end, since a
  // build may be appending to it meanwhile.
  std::error_code ignored;
  const uintmax_t sizeHint = std::filesystem::file_size(path, ignored);
  // Read straight into the slot lists, two bytes a slot, odd byte at the end dropped.
  lists.resize(ignored ? 0 : static_cast<std::size_t>(sizeHint) / 2 + 1);
  std::size_t length = 0;  // bytes read
  for (;;) {
    // Grown only when full: with a right size hint the file fits with room to spare, and
    // a large ".idx" is neither copied into a larger buffer nor padded with a megabyte.
    if (length / 2 == lists.size()) lists.resize(lists.size() + (1 << 19));
    auto* bytes = reinterpret_cast<unsigned char*>(lists.data());
    const std::size_t room = lists.size() * 2 - length;
    const std::size_t got = std::fread(bytes + length, 1, room, file.get());
    if (got == 0) break;
    length += got;
  }
  lists.resize(length / 2);
  decodeSlotLists(lists);
}

void decodeSlotLists(SlotLists& lists) {
  if constexpr (std::endian::native != std::endian::little) {
    for (uint16_t& unit : lists) {
      unsigned char bytes[2];
      std::memcpy(bytes, &unit, 2);
      unit = decodeUint16(bytes);
    }
  }
}

int32_t countPositive(const BigramVector& vector) {
  int32_t count = 0;
  for (int32_t weight : vector) count += weight > 0 ? 1 : 0;
  return count;
}

void collectCandidates(const SlotLists& lists, std::FILE* vec, const QueryProfile& query,
                       Candidates& candidates) {
  if (vec == nullptr || query.weights == nullptr) return;
  VecReader reader(vec);
  std::vector<int32_t> weights;
  // Every entry's slots are counted against the query, so that count is the walk's
  // inner loop: a table over every 16-bit slot number answers without a bounds check.
  std::vector<uint8_t> inQuery(std::size_t{1} << 16, 0);
  for (std::size_t slot = 0; slot < static_cast<std::size_t>(kBigramSlots); ++slot) {
    inQuery[slot] = queryWeightAt(query, static_cast<uint16_t>(slot)) > 0 ? 1 : 0;
  }
  const std::size_t length = lists.size();
  std::size_t p = 0;
  uint64_t vecBase = 0;
  while (p < length) {
    // An entry cut short (damaged, or a build still appending) ends the walk.
    if (length - p < 4) break;
    const uint32_t count = entryWord(lists, p);
    const uint32_t recordOffset = entryWord(lists, p + 2);
    if (count > length - p - 4) break;  // also refuses a negative stored count
    const uint16_t* slots = lists.data() + p + 4;

    uint32_t shared = 0;
    for (uint32_t i = 0; i < count; ++i) shared += inQuery[slots[i]];

    // Both filters need the counts alone, so the weights of an entry that fails either
    // (or shares no slot) are not read at all.
    if (shared > 0 && passesCandidateFilters(static_cast<uint32_t>(query.nonZero), count, shared) &&
        reader.read(vecBase, count, weights)) {
      int64_t documentWeightSum = 0;
      int64_t overlap = 0;
      for (uint32_t i = 0; i < count; ++i) {
        documentWeightSum += weights[i];
        overlap += slotOverlap(weights[i], queryWeightAt(query, slots[i]));
      }
      HitRecord hit;
      hit.recordOffset = recordOffset;
      hit.documentWeightSum = saturateToInt32(documentWeightSum);
      hit.documentNonZero = static_cast<int32_t>(count);
      hit.shared = static_cast<int32_t>(shared);
      hit.overlap = saturateToInt32(overlap);
      candidates.emplace(recordOffset, hit);  // keeps the first hit at an offset
    }
    p += 4 + count;
    vecBase += count;
  }
}

int32_t scoreCandidate(const HitRecord& hit, const QueryProfile& query) {
  // Left to right in double precision, each partial score truncated toward zero.
  const double scoreQ = static_cast<double>(hit.overlap) * 10000.0 / query.weightSum *
                        hit.shared / query.nonZero;
  const double scoreD = static_cast<double>(hit.overlap) * 10000.0 / hit.documentWeightSum *
                        hit.shared / hit.documentNonZero;
  const int64_t sum = static_cast<int64_t>(truncateToInt32(scoreQ)) + truncateToInt32(scoreD);
  return static_cast<int32_t>(sum / 2);
}

void rankCandidates(Candidates& candidates, const QueryProfile& query, Ranking& ranking) {
  for (auto& [offset, hit] : candidates) {
    hit.score = scoreCandidate(hit, query);
    ranking.emplace(hit.score, &hit);
  }
}

}  // namespace tessaly
