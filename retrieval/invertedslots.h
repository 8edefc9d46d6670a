// SPDX-License-Identifier: GPL-3.0-or-later
// The inverted slot file of a DB (indexBase + ".inv"): per slot the documents that use
// it and their weights, so a search reads only the postings of the query's slots.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/filewriter.h"
#include "retrieval/indexfiles.h"
#include "retrieval/searchwalk.h"
#include "retrieval/status.h"

namespace tessaly {

// Documents per segment of the file. A segment is a run of documents in record order
// with postings of its own; searches split the work by segments.
inline constexpr std::uint32_t kDefaultSegmentDocuments = 8192;

// Reads ".idx" and ".vec" at indexBase front to back and writes indexBase + ".inv"
// through `writer` (replacing any file there). The file notes the lengths of the record
// file, ".inh", ".idx" and ".vec", and the modification times and a sample of the bytes
// of ".idx" and ".vec", so a reader can tell when the index was rewritten without it.
// documentsPerSegment (1..65536) sets the segment size; the same index files and the same
// size always give the same bytes, except the modification times noted.
// Returns kDamaged when the index files do not agree with each other (nothing is
// written), kNotFound/kUnreadable when one cannot be read, kWriteFailed when the new
// file cannot be written (a part-written file is removed), kInvalidArgument for a
// segment size outside 1..65536; with kWriteFailed, `writeFailure` (when given) gets
// the file writer's status. Never prints.
Status writeInvertedSlots(platform::FileWriter& writer, const std::string& indexBase,
                          std::uint32_t documentsPerSegment = kDefaultSegmentDocuments,
                          platform::FileStatus* writeFailure = nullptr);

// A loaded ".inv" file: the document table and the directory in memory; the postings
// stay in the file and each search reads the blocks of its query's slots.
// Immutable once loaded: collectCandidates may run on any number of threads at once.
class InvertedSlots {
 public:
  // Loads indexBase + ".inv" and checks it against the index files at indexBase.
  // Refuses (none, with the reason in `why` when given) a missing file (kNotFound), a
  // file of another format or version, a damaged one (bad length, checksum, counts) and
  // one made from other index files than those there now (kDamaged). Reads the header,
  // the document table, the directory and a few KiB of ".idx" and ".vec"; never all of
  // them. Any file content is safe.
  static std::optional<InvertedSlots> load(const std::string& indexBase, Status* why = nullptr);

  // Adds to `candidates` exactly the hits the walk over ".idx" and ".vec"
  // (searchwalk.h, collectCandidates) adds for `query`, with equal fields. Works on
  // `threads` threads (0: one per core), each on its own run of segments, and merges in
  // record order, so the result does not depend on the number.
  // Returns kDamaged (or kUnreadable/kNotFound) when a block it reads is damaged or the
  // file is gone; `candidates` is then left as it was, and the caller falls back to
  // the walk.
  Status collectCandidates(const QueryProfile& query, unsigned threads,
                           Candidates& candidates) const;

  // The same hits as collectCandidates as a vector in ascending record offset (the
  // record offsets of a file that loaded ascend strictly): no map to build, for callers
  // that rank them at once. `out` is emptied first, and left empty on a failure.
  Status collectHits(const QueryProfile& query, unsigned threads,
                     std::vector<HitRecord>& out) const;

  std::uint32_t documentCount() const { return static_cast<std::uint32_t>(recordOffsets_.size()); }
  std::size_t segmentCount() const { return segments_.size(); }

 private:
  struct Segment {
    std::uint32_t firstDocument = 0;
    std::uint32_t documents = 0;
    // Byte offset of each slot's block in the file, and one past the last block.
    std::vector<std::uint64_t> blockOffsets;  // kBigramSlots + 1 entries
    std::vector<std::uint32_t> postingCounts;
    std::vector<std::uint64_t> blockDigests;
  };

  Status searchSegments(const QueryProfile& query, const std::vector<uint16_t>& querySlots,
                        std::size_t first, std::size_t last, std::vector<HitRecord>& hits) const;

  std::string path_;
  std::uint64_t blockSeed_ = 0;  // starts every block's digest: a block of another file fails
  std::vector<Segment> segments_;
  std::vector<std::uint32_t> recordOffsets_;
  std::vector<std::uint16_t> slotCounts_;
  std::vector<std::int32_t> weightSums_;
};

}  // namespace tessaly
