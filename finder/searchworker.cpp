// SPDX-License-Identifier: GPL-3.0-or-later
// The search worker: the engine calls of one search and the read-back of its result.
#include "finder/searchworker.h"

#include <mutex>
#include <optional>

#include "retrieval/indexcheck.h"
#include "retrieval/indexcommit.h"
#include "retrieval/search.h"
#include "finder/indexworker.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scratchfile.h"
#include "platform/storage.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

// The engine's contexts, slot lists and minVote are process-wide.
std::mutex& engineSearchMutex() {
  static std::mutex mutex;
  return mutex;
}

// No index file at all: a DB that was never built, which searches as an empty one (the
// finder searches a new DB when it starts in index mode). Only a partial set is damage.
bool neverBuilt(const std::string& indexBase) {
  for (const char* extension : kIndexFileExtensions) {
    if (platform::pathExists(indexBase + extension)) {
      return false;
    }
  }
  return true;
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
  const std::string indexBase = searchIndexBase(job);
  const std::string resultPath = resultFilePath(job.tempFolder);
  platform::createDirectory(job.tempFolder);
  {
    // Always taken before the result lock, by every search, so the two never deadlock.
    const std::string indexFolder = indexBase.substr(0, indexBase.size() - job.dbName.size() - 1);
    std::optional<platform::FileLock> commitLock =
        platform::FileLock::acquire(commitLockPath(job.tempFolder, indexFolder));
    platform::FileStatus finished =
        finishInterruptedCommit(platform::defaultFileWriter(), indexBase);
    // The slot lists the check read, searched as they are: the commit lock keeps the
    // index as it was checked.
    SlotLists checkedLists;
    bool listsChecked = false;
    if (!finished.ok()) {
      outcome.indexProblem = "an interrupted update of the index could not be completed: " +
                             platform::describeFileStatus(finished);
    } else if (std::optional<std::string> problem = checkIndexFiles(indexBase, &checkedLists)) {
      if (!neverBuilt(indexBase)) outcome.indexProblem = *problem;
    } else {
      listsChecked = true;
    }
    if (!outcome.indexProblem.empty()) {
      if (job.searchIdle != nullptr) {
        job.searchIdle->store(1);
      }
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
      }
    }
    if (outcome.queryProblem.empty()) {
      std::optional<platform::FileLock> resultLock =
          platform::FileLock::acquire(resultPath + ".lock");
      std::lock_guard<std::mutex> engineLock(engineSearchMutex());
      setSearchProgramFolder(job.programFolder);
      initContexts();
      openContext(1, indexBase);
      setContextIndex(1, indexBase);
      if (listsChecked) {
        useSlotLists(1, indexBase, std::move(checkedLists));
      } else {
        loadSlotLists(1, indexBase);
      }
      int written = findSimilar(1, 2, job.documentPath, resultPath,
                                scratch ? scratch->path() : std::string(), job.minVote,
                                &outcome.queryProblem);
      releaseContexts(1);
      if (written == 1 && resultLock) {
        outcome.hits = readResultFile(resultPath, job.tempFolder);
        outcome.resultRead = true;
      }
    }
  }
  if (job.searchIdle != nullptr) {
    job.searchIdle->store(1);
  }
  return outcome;
}

}  // namespace tessaly
