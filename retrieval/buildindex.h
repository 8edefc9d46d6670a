// SPDX-License-Identifier: GPL-3.0-or-later
// Index building: appends one index record per readable document of a list to the
// files of an index.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "retrieval/doclist.h"
#include "platform/filewriter.h"
#include "textextract/filetype.h"

namespace tessaly {

class IndexReuse;

// Appends one record per readable document of `documents`, in list order, to the index
// files at indexBase (+ "", ".inh", ".idx", ".wdx", ".vec"). programFolder (with a
// trailing separator) holds "tessaly.de" and the converter programs. Returns 0 always.
// Keeps no state between calls (the language profile is loaded per call), so a build
// may run beside a search; two builds must not append to the same index at once.
int buildIndex(const std::string& programFolder, const std::string& indexBase,
               const DocumentList& documents);

// Why a listed document got no record.
enum class SkipReason {
  kPathTooLong,       // the path passes the platform's or the record's limit
  kUnreadable,        // the file cannot be opened or read
  kConversionFailed,  // its converter program gave no text
  kNoText,            // read, but without a single sentence
  kUnsupportedType,   // its content is of a type not read (an image, an archive, ...)
};

// "path too long", "unreadable", "failed conversion", "no text", "unsupported type".
const char* describeSkipReason(SkipReason reason);

struct SkippedDocument {
  std::string path;  // the entry's link
  SkipReason reason;
  FileType content = FileType::Unknown;  // what the content showed, for kUnsupportedType
};

// The reason in words for one document: for kUnsupportedType its type ("a JPEG image,
// not a document", "an encrypted Office document, which cannot be read without its
// password"), else describeSkipReason.
std::string describeSkippedDocument(const SkippedDocument& skipped);

// A document that got a record from the first part of its text only: a reader's limits
// stopped before its end (DocumentRecord::readInPart).
struct PartlyReadDocument {
  std::string path;   // the entry's link
  int sentences = 0;  // the sentences that were read
};

// What one build did, for callers that report errors (the command line, the finder).
struct BuildIndexReport {
  bool filesOpened = false;  // false: an index file could not be opened, nothing written
  int recordsWritten = 0;    // documents that got a record
  int recordsReused = 0;     // of those, records copied from the old index (`reuse`)
  bool writeFailed = false;  // a write or the final flush of an index file failed
  bool cancelled = false;    // the caller's cancel flag stopped the build early
  platform::FileStatus failure;          // the first open, write or flush failure
  std::vector<SkippedDocument> skipped;  // documents without a record, in list order
  // Documents read anew by this build that got a record of their first part only, in
  // list order; records taken over from the old index are not looked at again.
  std::vector<PartlyReadDocument> partlyRead;
  // Index::build only: why the old index could lend no record
  // (IndexReuse::fullBuildReason), or empty.
  std::string fullBuildReason;
};

// buildIndex that also fills `report` and writes through `writer` (the default writer
// when null). The build stops at the first failed write: the files may then end in a
// partial entry, which is why the finder builds into staging files (indexcommit.h).
// Documents are extracted and vectorized on `workers` threads (0: one per core) and
// appended in list order, so the files and the report do not depend on the number.
// With `reuse` (indexreuse.h), a document whose path, id, length and modification
// time match the old index's stamp gets its old record copied, with the offsets of its
// new place, instead of being extracted: the same bytes either way. Every appended
// record is stamped into `reuse`.
// With `cancel`, the build checks the flag before each document and stops once it is
// true (report.cancelled): the files then hold the records appended so far, so the
// caller discards them, as after a failure.
// With `progress`, the build calls it on the calling thread after each document of the
// list, in list order, with the documents done so far and the list's length; a
// document counts as done once its record is appended or its skip noted.
// Returns 0 always, like buildIndex.
int buildIndex(const std::string& programFolder, const std::string& indexBase,
               const DocumentList& documents, BuildIndexReport& report,
               platform::FileWriter* writer = nullptr, unsigned workers = 0,
               IndexReuse* reuse = nullptr, const std::atomic<bool>* cancel = nullptr,
               const std::function<void(std::size_t done, std::size_t total)>& progress = {});

}  // namespace tessaly
