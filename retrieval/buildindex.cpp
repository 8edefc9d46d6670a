// Index building: text extraction, vectors, language background, summary sentence and
// one appended index record per document.
#include "retrieval/buildindex.h"

#include <memory>

#include "engine/bigram.h"
#include "retrieval/indexcommit.h"
#include "retrieval/indexfiles.h"
#include "engine/profile.h"
#include "engine/records.h"
#include "engine/scoring.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

// The five index files, opened through the file writer for appending, in the order
// the record file, ".inh", ".idx", ".wdx", ".vec". Each buffers its own writes.
class IndexStreams {
 public:
  explicit IndexStreams(platform::FileWriter& writer) : writer_(writer) {}
  ~IndexStreams() { close(); }

  // On failure closes what it opened and returns the cause.
  platform::FileStatus open(const std::string& indexBase) {
    std::unique_ptr<platform::WritableFile>* slots[] = {&files_.record, &files_.inh, &files_.idx,
                                                        &files_.wdx, &files_.vec};
    for (std::size_t i = 0; i < kIndexFileExtensions.size(); ++i) {
      platform::FileStatus status = writer_.open(indexBase + kIndexFileExtensions[i],
                                                 platform::OpenMode::kAppend, *slots[i]);
      if (!status.ok()) {
        close();
        return status;
      }
    }
    return platform::FileStatus::success();
  }

  // Flushes and closes every file; the first failure.
  platform::FileStatus close() {
    platform::FileStatus first;
    for (auto* file : {&files_.record, &files_.inh, &files_.idx, &files_.wdx, &files_.vec}) {
      if (*file) {
        platform::FileStatus closed = (*file)->close();
        if (first.ok()) first = closed;
        file->reset();
      }
    }
    return first;
  }

  IndexFileSet& files() { return files_; }

 private:
  platform::FileWriter& writer_;
  IndexFileSet files_;
};

// Why extraction gave nothing: the file system's answer first, then the converter.
SkipReason extractionFailure(const std::string& path) {
  switch (platform::probeReadable(path)) {
    case platform::FileError::kNone:
      return usesConverter(path, ExtensionTable::Finder) ? SkipReason::kConversionFailed
                                                         : SkipReason::kUnreadable;
    case platform::FileError::kNameTooLong:
      return SkipReason::kPathTooLong;
    default:
      return SkipReason::kUnreadable;
  }
}

}  // namespace

const char* describeSkipReason(SkipReason reason) {
  switch (reason) {
    case SkipReason::kPathTooLong:
      return "path too long";
    case SkipReason::kUnreadable:
      return "unreadable";
    case SkipReason::kConversionFailed:
      return "failed conversion";
    case SkipReason::kNoText:
      return "no text";
  }
  return "skipped";
}

int buildIndex(const std::string& programFolder, const std::string& indexBase,
               const DocumentList& documents) {
  BuildIndexReport report;
  return buildIndex(programFolder, indexBase, documents, report);
}

int buildIndex(const std::string& programFolder, const std::string& indexBase,
               const DocumentList& documents, BuildIndexReport& report,
               platform::FileWriter* writer) {
  report = BuildIndexReport{};
  // Every document allocates and frees 13 kB per sentence; without this the heap hands
  // that memory back after each document and faults it in again for the next one,
  // which costs more than all the vector arithmetic.
  platform::retainFreedMemory();
  // Heap, not stack: the finder's workers run on small stacks, and a profile or a
  // record with its vector takes 13 kB each. The profile is this call's own, so a
  // search may run on another thread meanwhile.
  auto primary = std::make_unique<LanguageProfile>();
  if (readProfileFile(profileFilePath(programFolder), *primary) == 0) {
    *primary = builtinPrimaryProfile();
  }
  const LanguageProfile& secondary = builtinSecondaryProfile();

  IndexStreams streams(platform::fileWriterOr(writer));
  report.failure = streams.open(indexBase);
  if (!report.failure.ok()) return 0;
  report.filesOpened = true;

  // One record, cleared and reused: a build holds one document in memory at a time.
  auto record = std::make_unique<DocumentRecord>();
  for (const DocumentListEntry& entry : documents) {
    record->clear();
    record->path = entry.link;
    const bool extracted =
        textExtract(*record, programFolder, entry.htmlresult, ExtensionTable::Finder) != 0;
    // Extraction may have removed quotes; the index keeps the link exactly as listed.
    record->path = entry.link;
    if (extracted) {
      countBigrams(*record);
      normalizeVectors(*record);
      if (record->firstSentence) {
        record->language = chooseIndexLanguage(record->vector, *primary, secondary);
        // Always the primary profile: every record of an index and every query share
        // one background, whatever language was recorded.
        subtractProfile(*record, *primary);
      }
    }
    if (!record->firstSentence) {
      report.skipped.push_back(
          {entry.link, extracted ? SkipReason::kNoText : extractionFailure(entry.link)});
      continue;
    }
    scoreSentences(*record, *record);
    rankSentences(*record);
    record->setId(entry.id);  // the record's id field holds 23 characters; longer ids are cut
    const AppendOutcome appended = appendIndexRecord(streams.files(), *record, report.failure);
    if (appended == AppendOutcome::kWritten) {
      ++report.recordsWritten;
    } else if (appended == AppendOutcome::kPathTooLong) {
      report.skipped.push_back({entry.link, SkipReason::kPathTooLong});
    } else {
      // A full disk stays full: the rest of the list would fail the same way.
      report.writeFailed = true;
      break;
    }
  }
  record->clear();
  platform::FileStatus closed = streams.close();
  if (report.failure.ok() && !closed.ok()) report.failure = closed;
  if (!report.failure.ok()) report.writeFailed = true;
  return 0;
}

}  // namespace tessaly
