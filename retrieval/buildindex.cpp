// SPDX-License-Identifier: GPL-3.0-or-later
// Index building: text extraction, vectors, language background, summary sentence and
// one appended index record per document.
#include "retrieval/buildindex.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "engine/bigram.h"
#include "retrieval/indexcommit.h"
#include "retrieval/indexfiles.h"
#include "retrieval/indexprofile.h"
#include "retrieval/indexreuse.h"
#include "retrieval/orderedwork.h"
#include "engine/profile.h"
#include "engine/records.h"
#include "engine/scoring.h"
#include "engine/sentencepool.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "textextract/extractionfailure.h"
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


// Documents read ahead per worker while the next one to append is still being read.
// A tree of real documents mixes pages and books: with a window of a few documents,
// one long document keeps its neighbours waiting, and two cores build such a tree only
// about 1.5 times as fast as one.
constexpr std::size_t kWaitingPerWorker = 16;

// Converter output paths of documents being extracted. Two documents of one list may
// share one (report.pdf and report.doc both convert to report.html), so a worker waits
// until no other worker writes the path it needs.
class ScratchClaims {
 public:
  void claim(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [&] { return inUse_.count(path) == 0; });
    inUse_.insert(path);
  }
  void release(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    inUse_.erase(path);
    released_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::set<std::string> inUse_;
};

// A document ready to append: its record with vectors, language and ranked sentences,
// the old record it may take over, or no record and the reason.
struct PreparedDocument {
  std::unique_ptr<DocumentRecord> record;
  SkipReason skipped = SkipReason::kNoText;
  FileType content = FileType::Unknown;  // for kUnsupportedType
  std::optional<platform::FileIdentity> identity;  // read before extraction, when reusing
  std::optional<std::size_t> stored;               // the old record to copy
};

// Keeps of the record's sentences only the summary, the first of the ranked list, which
// is all the record file stores; the sentence count stays as it was. Run on the worker
// that ranked them, the sentences' storage is freed where it is still in the cache, and
// a waiting record holds one sentence instead of thousands.
void keepOnlySummary(DocumentRecord& record) {
  SentenceRecord* summary =
      record.sortedSentences.empty() ? nullptr : record.sortedSentences.front().sentence;
  std::unique_ptr<SentenceRecord> kept;
  std::unique_ptr<SentenceRecord>* link = &record.firstSentence;
  while (*link && link->get() != summary) link = &(*link)->next;
  if (*link) {
    kept = std::move(*link);
    *link = std::move(kept->next);
  }
  const int32_t sentences = record.sentenceCount;
  record.releaseSentences();
  record.sentenceCount = sentences;
  record.firstSentence = std::move(kept);
  if (record.firstSentence) record.sortedSentences.push_back(RankedNode{0, summary});
}

// Extraction and every computation of one record; touches nothing shared but the
// (read-only) profiles and the scratch claims, so it runs on any worker.
PreparedDocument prepareDocument(const DocumentListEntry& entry, const std::string& programFolder,
                                 const LanguageProfile& primary,
                                 const LanguageProfile& secondary, ScratchClaims& scratch) {
  PreparedDocument prepared;
  auto record = std::make_unique<DocumentRecord>();
  record->path = entry.link;
  scratch.claim(entry.htmlresult);
  ConverterRun run;
  bool extracted;
  try {
    extracted = textExtract(*record, programFolder, entry.htmlresult, ExtensionTable::Finder,
                            &run) != 0;
  } catch (...) {
    scratch.release(entry.htmlresult);
    throw;
  }
  scratch.release(entry.htmlresult);
  // Extraction may have removed quotes; the index keeps the link exactly as listed.
  record->path = entry.link;
  if (extracted) {
    countBigrams(*record);
    normalizeVectors(*record);
    if (record->firstSentence) {
      record->language = chooseIndexLanguage(record->vector, primary, secondary);
      // Always the primary profile: every record of an index and every query share
      // one background, whatever language was recorded.
      subtractProfile(*record, primary);
    }
  }
  if (!record->firstSentence) {
    if (run.refused) {
      prepared.skipped = SkipReason::kUnsupportedType;
      prepared.content = run.content;
    } else {
      prepared.skipped = extracted ? SkipReason::kNoText : extractionFailure(entry.link);
    }
    return prepared;
  }
  scoreSentences(*record, *record);
  rankSentences(*record);
  keepOnlySummary(*record);
  record->setId(entry.id);  // the record's id field holds 23 characters; longer ids are cut
  prepared.record = std::move(record);
  return prepared;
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
    case SkipReason::kUnsupportedType:
      return "unsupported type";
  }
  return "skipped";
}

std::string describeSkippedDocument(const SkippedDocument& skipped) {
  return skipped.reason == SkipReason::kUnsupportedType ? describeRefusedContent(skipped.content)
                                                        : describeSkipReason(skipped.reason);
}

int buildIndex(const std::string& programFolder, const std::string& indexBase,
               const DocumentList& documents) {
  BuildIndexReport report;
  return buildIndex(programFolder, indexBase, documents, report);
}

int buildIndex(const std::string& programFolder, const std::string& indexBase,
               const DocumentList& documents, BuildIndexReport& report,
               platform::FileWriter* writer, unsigned workers, IndexReuse* reuse,
               const std::atomic<bool>* cancel,
               const std::function<void(std::size_t done, std::size_t total)>& progress) {
  report = BuildIndexReport{};
  auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };
  // Every document allocates and frees 13 kB per sentence; without this the heap hands
  // that memory back after each document and faults it in again for the next one,
  // which costs more than all the vector arithmetic.
  platform::retainFreedMemory();
  // The profile is this call's own, so a search may run on another thread meanwhile.
  const std::unique_ptr<LanguageProfile> primary = loadIndexProfile(programFolder);
  const LanguageProfile& secondary = builtinSecondaryProfile();

  IndexStreams streams(platform::fileWriterOr(writer));
  report.failure = streams.open(indexBase);
  if (!report.failure.ok()) return 0;
  report.filesOpened = true;

  // Documents are read and vectorized on every worker; records are appended here, in
  // list order, so the files are the same whatever the number of workers. Up to
  // kWaitingPerWorker documents per worker wait for their turn, each as its record with
  // one sentence (about 26 kB): while one worker reads a long document, the others go
  // on with the many short ones after it instead of standing idle, and the memory held
  // stays bounded whatever the length of the list.
  if (workers == 0) workers = defaultWorkerCount();
  ScratchClaims scratch;
  auto prepare = [&](std::size_t i) {
    if (cancelled()) {
      return PreparedDocument{};  // never appended: the consumer stops first
    }
    if (reuse == nullptr) {
      return prepareDocument(documents[i], programFolder, *primary, secondary, scratch);
    }
    // The identity is read first: a change while the document is being read then shows
    // as a different identity at the next build, never as an old one.
    std::optional<platform::FileIdentity> identity = platform::fileIdentity(documents[i].link);
    PreparedDocument prepared;
    prepared.stored = reuse->find(documents[i], identity);
    if (!prepared.stored) {
      prepared = prepareDocument(documents[i], programFolder, *primary, secondary, scratch);
    }
    prepared.identity = identity;
    return prepared;
  };
  IndexFileSet& files = streams.files();
  StoredRecord stored;
  auto appendDocument = [&](std::size_t i, PreparedDocument prepared) {
    if (cancelled()) {
      report.cancelled = true;
      return false;
    }
    const DocumentListEntry& entry = documents[i];
    if (prepared.stored && !reuse->readStored(*prepared.stored, stored)) {
      // The old entry cannot be had after all: the document is read as in a full build.
      std::optional<platform::FileIdentity> identity = platform::fileIdentity(entry.link);
      prepared = prepareDocument(entry, programFolder, *primary, secondary, scratch);
      prepared.identity = identity;
    }
    if (!prepared.stored && !prepared.record) {
      report.skipped.push_back({entry.link, prepared.skipped, prepared.content});
      return true;
    }
    const std::uint64_t recordStart = files.record->size();
    const std::uint64_t idxStart = files.idx->size();
    const AppendOutcome appended =
        prepared.stored ? appendStoredRecord(files, stored, report.failure)
                        : appendIndexRecord(files, *prepared.record, report.failure);
    if (appended == AppendOutcome::kWritten) {
      ++report.recordsWritten;
      if (prepared.record && prepared.record->readInPart) {
        report.partlyRead.push_back({entry.link, prepared.record->sentenceCount});
      }
      if (reuse != nullptr) {
        report.recordsReused += prepared.stored ? 1 : 0;
        reuse->stampAppended(entry, prepared.identity,
                             static_cast<std::uint32_t>(files.record->size() - recordStart),
                             static_cast<std::uint32_t>((files.idx->size() - idxStart - 8) / 2),
                             prepared.stored.has_value());
      }
      return true;
    }
    if (appended == AppendOutcome::kPathTooLong) {
      report.skipped.push_back({entry.link, SkipReason::kPathTooLong});
      return true;
    }
    // A full disk stays full: the rest of the list would fail the same way.
    report.writeFailed = true;
    return false;
  };
  auto append = [&](std::size_t i, PreparedDocument prepared) {
    const bool goOn = appendDocument(i, std::move(prepared));
    if (goOn && progress) progress(i + 1, documents.size());
    return goOn;
  };
  // Each thread reuses the sentence slots it freed itself (see SentenceSlotCache).
  forEachInOrder<PreparedDocument, SentenceSlotCache>(
      documents.size(), workers, kWaitingPerWorker * std::size_t{workers}, prepare, append);
  platform::FileStatus closed = streams.close();
  if (report.failure.ok() && !closed.ok()) report.failure = closed;
  if (!report.failure.ok()) report.writeFailed = true;
  return 0;
}

}  // namespace tessaly
