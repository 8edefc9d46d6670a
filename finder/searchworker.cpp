// The search worker: the engine calls of one search and the read-back of its result.
#include "finder/searchworker.h"

#include <mutex>
#include <optional>

#include "engine/search.h"
#include "finder/folderwalk.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/scratchfile.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

// The engine's contexts, slot lists and minVote are process-wide.
std::mutex& engineSearchMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::string searchIndexBase(const SearchJob& job) {
  return joinPath(joinPath(job.searchFolder, job.dbName), job.dbName);
}

std::string resultFilePath(const std::string& tempFolder) {
  return joinPath(tempFolder, "RankOutput.xml");
}

std::string scratchFilePath(const std::string& tempFolder) {
  return joinPath(tempFolder, "test.html");
}

SearchOutcome runSearchWorker(const SearchJob& job) {
  SearchOutcome outcome;
  const std::string indexBase = searchIndexBase(job);
  const std::string resultPath = resultFilePath(job.tempFolder);
  platform::createDirectory(job.tempFolder);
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
    loadSlotLists(1, indexBase);
    int written = findSimilar(1, 2, job.documentPath, resultPath,
                              scratch ? scratch->path() : std::string(), job.minVote,
                              &outcome.queryProblem);
    releaseContexts(1);
    if (written == 1 && resultLock) {
      outcome.hits = readResultFile(resultPath, job.tempFolder);
      outcome.resultRead = true;
    }
  }
  if (job.searchIdle != nullptr) {
    job.searchIdle->store(1);
  }
  return outcome;
}

}  // namespace tessaly
