// SPDX-License-Identifier: GPL-3.0-or-later
// The index files of a DB: appending one document to the record file, ".inh", ".idx"
// and ".vec", and reading one record file entry back.
#pragma once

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

// Appends `record` to the index files, which must be open for appending:
// - ".inh": the offsets of the new ".idx", ".vec" and record file entries (12 bytes);
// - record file: header, path, id, title, end of pairs, and the summary sentence (the
//   first of sortedSentences) when it has at most 1999 characters;
// - ".idx": count n of slots with weight > 0, the record offset, the n slots ascending;
// - ".vec": the n weights in the same order.
// `wdx` is accepted and never written. Offsets are the streams' current positions, so
// each stream must be positioned at its end. A title longer than the reader's buffer is
// cut to kRecordTextBuffer bytes so the record stays readable.
// Returns 1 when every write succeeded; 0 when a write failed or the path does not fit
// the reader's buffer (then nothing is written).
int writeIndexRecord(std::FILE* recordFile, std::FILE* inh, std::FILE* idx, std::FILE* wdx,
                     std::FILE* vec, const DocumentRecord& record);

// The five index files of one build, open through the file writer for appending.
struct IndexFileSet {
  std::unique_ptr<platform::WritableFile> record, inh, idx, wdx, vec;
};

enum class AppendOutcome {
  kWritten,      // the document's entries were appended
  kPathTooLong,  // the path does not fit the reader's buffer; nothing was appended
  kWriteFailed,  // a write failed; `failure` says why, the files may end in a part entry
};

// writeIndexRecord for files opened through the file writer: the same bytes, the
// offsets taken from the files' lengths.
AppendOutcome appendIndexRecord(IndexFileSet& files, const DocumentRecord& record,
                                platform::FileStatus& failure);

struct StoredRecord;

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
