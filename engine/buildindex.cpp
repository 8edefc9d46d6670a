// Index building: text extraction, vectors, language background, summary sentence and
// one appended index record per document.
#include "engine/buildindex.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/bigram.h"
#include "engine/indexfiles.h"
#include "engine/profile.h"
#include "engine/records.h"
#include "engine/scoring.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

constexpr std::size_t kStreamBufferSize = 32767;
constexpr int kIndexFileCount = 5;

// The five index streams, each with its own write buffer; closing flushes them.
class IndexStreams {
 public:
  ~IndexStreams() { close(); }

  // Opens, in order, the record file, ".inh", ".idx", ".wdx" and ".vec" for appending
  // with reading allowed. On failure closes what it opened and returns false.
  bool open(const std::string& indexBase) {
    static const std::array<const char*, kIndexFileCount> kExtensions = {"", ".inh", ".idx",
                                                                         ".wdx", ".vec"};
    for (int i = 0; i < kIndexFileCount; ++i) {
      const std::string name = indexBase + kExtensions[i];
      files_[i] = std::fopen(name.c_str(), "a+b");
      if (files_[i] == nullptr) {
        close();
        return false;
      }
      buffers_[i].resize(kStreamBufferSize);
      std::setvbuf(files_[i], buffers_[i].data(), _IOFBF, kStreamBufferSize);
      std::fseek(files_[i], 0, SEEK_END);
    }
    return true;
  }

  // Returns false when a flush or close failed.
  bool close() {
    bool ok = true;
    for (std::FILE*& file : files_) {
      if (file != nullptr) {
        ok = std::fclose(file) == 0 && ok;
        file = nullptr;
      }
    }
    return ok;
  }

  std::FILE* record() const { return files_[0]; }
  std::FILE* inh() const { return files_[1]; }
  std::FILE* idx() const { return files_[2]; }
  std::FILE* wdx() const { return files_[3]; }
  std::FILE* vec() const { return files_[4]; }

 private:
  std::array<std::FILE*, kIndexFileCount> files_{};
  std::array<std::vector<char>, kIndexFileCount> buffers_;
};

}  // namespace

std::string profileFilePath(const std::string& programFolder) {
  std::size_t cut = 0;
  for (std::size_t i = programFolder.size(); i > 0; --i) {
    if (platform::isPathSeparator(programFolder[i - 1])) {
      cut = i;
      break;
    }
  }
  return programFolder.substr(0, cut) + "tessaly.de";
}

int buildIndex(const std::string& programFolder, const std::string& indexBase,
               const DocumentList& documents) {
  BuildIndexReport report;
  return buildIndex(programFolder, indexBase, documents, report);
}

int buildIndex(const std::string& programFolder, const std::string& indexBase,
               const DocumentList& documents, BuildIndexReport& report) {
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

  IndexStreams streams;
  if (!streams.open(indexBase)) return 0;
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
    if (record->firstSentence) {
      scoreSentences(*record, *record);
      rankSentences(*record);
      record->setId(entry.id);  // the record's id field holds 23 characters; longer ids are cut
      if (writeIndexRecord(streams.record(), streams.inh(), streams.idx(), streams.wdx(),
                           streams.vec(), *record) != 0) {
        ++report.recordsWritten;
      } else {
        report.writeFailed = true;
      }
    }
  }
  record->clear();
  if (!streams.close()) report.writeFailed = true;
  return 0;
}

}  // namespace tessaly
