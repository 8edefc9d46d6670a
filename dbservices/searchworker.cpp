// SPDX-License-Identifier: GPL-3.0-or-later
// The search worker: one search through the DB's Index, and the result file written
// from its hits.
#include "dbservices/searchworker.h"

#include <cstdio>
#include <optional>

#include "retrieval/resultfile.h"
#include "dbservices/indexworker.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scratchfile.h"
#include "platform/storage.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

bool calledOff(const SearchJob& job) { return job.cancel != nullptr && job.cancel->load(); }

// Writes the hits to the result file under its lock file; false when the lock or any
// write failed.
bool writeResultFileOf(const SearchResult& found, const std::string& resultPath) {
  std::optional<platform::FileLock> resultLock = platform::FileLock::acquire(resultPath + ".lock");
  if (!resultLock) return false;
  std::FILE* out = std::fopen(resultPath.c_str(), "wb");
  if (out == nullptr) return false;
  writeResultFile(out, &found);
  const bool writeOk = std::ferror(out) == 0;
  return std::fclose(out) == 0 && writeOk;
}

SearchOutcome searchUnderCommitLock(const SearchJob& job, const std::string& indexBase) {
  SearchOutcome outcome;
  Index index(indexBase, IndexOptions{job.programFolder, 0});
  const Status opened = index.open();
  if (!opened.ok()) {
    // The cause names the file itself, as the window and the command line show it.
    outcome.indexProblem = opened.cause;
    return outcome;
  }
  // Removed when the search is over, also when it fails.
  std::optional<platform::ScratchFile> scratch;
  if (usesConverter(job.documentPath, ExtensionTable::Finder)) {
    std::string reason;
    scratch = platform::ScratchFile::create(scratchFilePath(job.tempFolder), reason);
    if (!scratch) {
      outcome.queryProblem =
          "no scratch file for its converter in " + job.tempFolder + ": " + reason;
      return outcome;
    }
  }
  SearchResult found = index.findSimilar(job.documentPath, job.minVote,
                                         scratch ? scratch->path() : std::string());
  if (calledOff(job)) {
    outcome.cancelled = true;
    return outcome;
  }
  outcome.searched = true;
  outcome.queryProblem = found.query.cause;
  if (const Status inverted = index.invertedSlotsStatus(); inverted.code == StatusCode::kDamaged) {
    outcome.invertedSlotsProblem = inverted.message();
  }
  if (job.writeResultFile) {
    outcome.resultFileWritten = writeResultFileOf(found, resultFilePath(job.tempFolder));
  }
  outcome.hits = std::move(found.hits);
  return outcome;
}

}  // namespace

std::string searchIndexBase(const SearchJob& job) {
  return platform::joinPath(
      platform::locateIndex(job.indexCacheFolder, job.searchFolder, job.dbName).searchFolder,
      job.dbName);
}

std::string resultFilePath(const std::string& tempFolder) {
  return platform::joinPath(tempFolder, "RankOutput.xml");
}

std::string scratchFilePath(const std::string& tempFolder) {
  return platform::joinPath(tempFolder, "test.html");
}

SearchOutcome runSearchWorker(const SearchJob& job) {
  SearchOutcome outcome;
  if (calledOff(job)) {
    outcome.cancelled = true;
  } else {
    const std::string indexBase = searchIndexBase(job);
    platform::createDirectory(job.tempFolder);
    // Always taken before the result lock, by every search, so the two never deadlock.
    const std::string indexFolder = indexBase.substr(0, indexBase.size() - job.dbName.size() - 1);
    std::optional<platform::FileLock> commitLock =
        platform::FileLock::acquire(commitLockPath(job.tempFolder, indexFolder));
    outcome = searchUnderCommitLock(job, indexBase);
  }
  if (job.searchIdle != nullptr) {
    job.searchIdle->store(1);
  }
  return outcome;
}

}  // namespace tessaly
