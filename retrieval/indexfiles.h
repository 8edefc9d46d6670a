// SPDX-License-Identifier: GPL-3.0-or-later
// The index files of a DB in one place: their names, the bytes one document adds to
// each, appending them, and reading a record file entry back.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/records.h"
#include "platform/filewriter.h"
#include "retrieval/status.h"

namespace tessaly {

inline constexpr int32_t kRecordVersion = 2;
inline constexpr uint16_t kEndOfPairs = 3250;          // ends the weight pairs of a record
inline constexpr std::size_t kRecordTextBuffer = 10000;  // longest text the reader accepts
inline constexpr std::size_t kMaxSummaryLength = 1999;   // longer summaries are not stored

// The files of an index, named by the extension they add to the index base (the record
// file's path), in the order a build opens them: the record file (none), ".inh",
// ".idx", ".wdx" (always empty) and ".vec".
inline constexpr std::array<const char*, 5> kIndexFileExtensions = {"", ".inh", ".idx", ".wdx",
                                                                    ".vec"};

// The stamp file beside them (indexstamp.h): what the next build may reuse. Readers of
// the index never open it.
inline constexpr const char* kStampExtension = ".stamp";

// The inverted slot file beside them (invertedslots.h): the postings of every slot,
// made from ".idx" and ".vec" at the end of a build.
inline constexpr const char* kInvertedSlotsExtension = ".inv";

// Every file a build writes and commits as one: the index files, the stamp and the
// inverted slot file.
inline constexpr std::array<const char*, 7> kBuildFileExtensions = {
    "", ".inh", ".idx", ".wdx", ".vec", kStampExtension, kInvertedSlotsExtension};

// The entry arithmetic. One document adds:
// - to ".inh" 12 bytes: the int32 offsets of its ".idx", ".vec" and record file entries;
// - to the record file: version, dimension, language, reserved1, reserved2 (int32 each),
//   path, id (counted texts with their zero), title (counted, without), the end of
//   pairs (uint16 kEndOfPairs), the sentence count (uint16 0 or 1) and the summary
//   sentence (counted, with its zero) when it has at most 1999 characters;
// - to ".idx" 8 + 2n bytes: count n of slots with weight > 0 (int32), the record offset
//   (int32), the n slots ascending (uint16);
// - to ".vec" 4n bytes: the n weights (int32) in the same order.
// All integers little-endian.
inline constexpr std::uint64_t kInhEntryBytes = 12;
inline constexpr std::uint64_t kIdxEntryHeadBytes = 8;  // count and record offset
inline constexpr std::uint64_t kSlotBytes = 2;
inline constexpr std::uint64_t kWeightBytes = 4;
constexpr std::uint64_t idxEntryBytes(std::uint64_t slots) {
  return kIdxEntryHeadBytes + kSlotBytes * slots;
}
constexpr std::uint64_t vecEntryBytes(std::uint64_t slots) { return kWeightBytes * slots; }

// The bytes one document adds to each index file.
struct IndexEntries {
  std::string inh, record, idx, vec;
};

// The entries of `record` for the given offsets of its entries (the files' lengths
// before it). A title longer than the reader's buffer is cut to kRecordTextBuffer bytes
// so the record stays readable. False when the path does not fit the reader's buffer:
// nothing may be written then.
bool formatIndexEntries(const DocumentRecord& record, std::uint64_t recordOffset,
                        std::uint64_t idxOffset, std::uint64_t vecOffset, IndexEntries& out);

// The stored bytes of one document's entries, without the offsets (those follow from
// where the entries are appended): what a rebuild copies from the old index.
struct StoredRecord {
  std::string record;   // its record file entry, whole
  std::string slots;    // the slot numbers of its ".idx" entry (2 bytes each)
  std::string weights;  // its ".vec" weights (4 bytes each)
};

// The five index files of one build, open through the file writer for appending.
struct IndexFileSet {
  std::unique_ptr<platform::WritableFile> record, inh, idx, wdx, vec;
};

enum class AppendOutcome {
  kWritten,      // the document's entries were appended
  kPathTooLong,  // the path does not fit the reader's buffer; nothing was appended
  kWriteFailed,  // a write failed; `failure` says why, the files may end in a part entry
};

// Appends the entries of `record` (formatIndexEntries) to files opened through the file
// writer, the offsets taken from the files' lengths.
AppendOutcome appendIndexRecord(IndexFileSet& files, const DocumentRecord& record,
                                platform::FileStatus& failure);

// Appends a document's entries taken from an earlier index (indexreuse.h): the record
// file entry as stored, and ".inh", ".idx" and ".vec" entries with the offsets of the
// files' current lengths; the same bytes appendIndexRecord writes for the document.
AppendOutcome appendStoredRecord(IndexFileSet& files, const StoredRecord& stored,
                                 platform::FileStatus& failure);

// Reads the record file entry at `offset` of the file at recordPath (opened read-only)
// into a new record: path, id, title, language, reserved1, reserved2, stored weight
// pairs in vector, and the stored summary sentence as its only sentence.
// Returns null when the file cannot be opened, when the entry ends early, or when a
// stored text is longer than kRecordTextBuffer bytes; then `failure`, when given,
// says why (kNotFound: the file cannot be opened; kDamaged: the entry is not whole),
// naming recordPath. Prints nothing.
std::unique_ptr<DocumentRecord> readIndexRecord(const std::string& recordPath, uint32_t offset,
                                                Status* failure = nullptr);

// readIndexRecord on a record file the caller opened read-only ("rb"), so a search that
// reads many hits opens the file once. Null when the entry is not whole.
std::unique_ptr<DocumentRecord> readIndexRecord(std::FILE* recordFile, uint32_t offset);

}  // namespace tessaly
