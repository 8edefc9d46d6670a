// SPDX-License-Identifier: GPL-3.0-or-later
// The index-building worker: folder walk, the tree's document list, one engine build of
// the whole list with progress by folder, and the catalogue update.
#include "dbservices/indexworker.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "retrieval/index.h"
#include "retrieval/indexcommit.h"
#include "dbservices/buildscratch.h"
#include "dbservices/catalogueedit.h"
#include "dbservices/documentlist.h"
#include "dbservices/folderwalk.h"
#include "dbservices/progress.h"
#include "dbservices/tagscanner.h"
#include "platform/access.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/storage.h"

namespace tessaly {
namespace {

constexpr const char* kCaption = "Tessaly - Kinfold";

// FNV-1a: a stable short name for a long path, the same in every process.
std::uint64_t pathHash(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Sets the window's index-idle flag back when the build ends, however it ends.
class IdleFlagReset {
 public:
  explicit IdleFlagReset(std::atomic<int>* flag) : flag_(flag) {}
  ~IdleFlagReset() {
    if (flag_ != nullptr) {
      flag_->store(1);
    }
  }
  IdleFlagReset(const IdleFlagReset&) = delete;
  IdleFlagReset& operator=(const IdleFlagReset&) = delete;

 private:
  std::atomic<int>* flag_;
};

// Removes "<catalogue>.<random>.tmp" files that a killed catalogue writer left.
void removeStrayCatalogueFiles(platform::FileWriter& writer, const std::string& cataloguePath) {
  const std::size_t slash = cataloguePath.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "." : cataloguePath.substr(0, slash);
  const std::string prefix = cataloguePath + ".";
  for (const std::string& file : listAllFiles(folder)) {
    if (file.size() > prefix.size() + 4 && file.compare(0, prefix.size(), prefix) == 0 &&
        file.compare(file.size() - 4, 4, ".tmp") == 0) {
      writer.remove(file);
    }
  }
}

// Dates the built DB in the catalogue file, keeping what other processes wrote there.
bool stampCatalogue(const IndexJob& job, const std::string& now, IndexOutcome& outcome) {
  platform::FileWriter& writer = platform::fileWriterOr(job.writer);
  DbRecord built = job.entry;
  built.date = now;
  std::size_t position = 0;
  Catalogue written;
  CatalogueEditNotes notes;
  CatalogueEditStatus status = editCatalogue(
      job.paths.cataloguePath, job.paths.tempFolder,
      [&](Catalogue& onDisk) {
        // Under the catalogue lock no other writer has a temporary file open: any left
        // beside the catalogue belongs to a writer that was killed.
        removeStrayCatalogueFiles(writer, job.paths.cataloguePath);
        std::optional<std::size_t> match;
        for (std::size_t i = 0; i < onDisk.size(); ++i) {
          if (onDisk[i].name == built.name && equalsIgnoreCase(onDisk[i].link, built.link)) {
            match = i;
          }
        }
        if (!match) {
          onDisk.push_back(built);
          match = onDisk.size() - 1;
        }
        onDisk[*match].date = now;
        position = *match;
        return true;
      },
      &written, &notes, job.writer);
  outcome.damagedCatalogueKeptAs = notes.keptAs;
  if (status != CatalogueEditStatus::kWritten) {
    outcome.catalogueFailure = notes.failure;
    return false;
  }
  outcome.catalogue = std::move(written);
  outcome.position = position;
  return true;
}

// Whether the index folder holds files of builds only. Then it is the builds' own, and
// its rights are what the last build gave it; a folder that also holds a user's files
// keeps counting as a folder of the user's.
bool holdsBuildFilesOnly(const std::string& indexFolder, const std::string& dbName) {
  for (const std::string& file : listAllFiles(indexFolder)) {
    const std::string name = file.substr(file.find_last_of("/\\") + 1);
    bool buildFile = isStagingFileName(name, dbName);
    for (const char* extension : kBuildFileExtensions) {
      buildFile = buildFile || name == dbName + extension;
    }
    if (!buildFile) return false;
  }
  return true;
}

// The documents of every folder of the tree, in walk order, and whether any of them, or
// any folder on their way, is closed to other users. The index folder is not asked when
// it holds files of builds only: a private build before closed it.
struct CollectedTree {
  std::vector<FolderDocuments> folders;
  bool hasPrivateDocument = false;
};

CollectedTree collectTree(const FolderTree& tree, const std::string& indexFolder,
                          const std::string& dbName) {
  CollectedTree collected;
  collected.folders.reserve(tree.folders.size());
  for (const std::string& folder : tree.folders) {
    const bool buildsOwn = folder == indexFolder && holdsBuildFilesOnly(indexFolder, dbName);
    if (!buildsOwn && !platform::isOpenToEveryone(folder)) {
      collected.hasPrivateDocument = true;
    }
    collected.folders.push_back(collectDocuments(folder));
    for (const std::string& document : collected.folders.back().documents) {
      if (!collected.hasPrivateDocument && !platform::isOpenToEveryone(document)) {
        collected.hasPrivateDocument = true;
      }
    }
  }
  return collected;
}

// The whole tree's documents in walk order, as one list for the engine: its workers
// then go on from one folder into the next instead of waiting at every folder's end.
// Converter output goes to the build's scratch folder.
struct TreeList {
  DocumentList documents;
  std::vector<std::string> paths;       // the documents' paths, for the list file
  std::vector<std::size_t> folderEnds;  // documents up to and including each folder
};

TreeList listTree(const CollectedTree& collected, const std::string& scratchFolder) {
  TreeList list;
  for (const FolderDocuments& folder : collected.folders) {
    for (const std::string& path : folder.documents) {
      list.documents.push_back(
          {"", "", path, deriveHtmlResult(path, scratchFolder, platform::pathSeparator())});
      list.paths.push_back(path);
    }
    list.folderEnds.push_back(list.documents.size());
  }
  return list;
}

// Turns the engine's count of documents done into the window's steps: the caption shows
// the folder at work, the bar moves once per folder, after its last document.
class FolderSteps {
 public:
  FolderSteps(const FolderTree& tree, const CollectedTree& collected, const TreeList& list,
              BuildProgress& progress, IndexObserver& observer)
      : tree_(tree), collected_(collected), list_(list), progress_(progress), observer_(observer) {}

  // The build's progress callback; returns the folders done so far.
  int documentsDone(std::size_t done) {
    if (done == 0 && !started_) {
      // The staged files are ready: the build is on.
      started_ = true;
      observer_.showProgress(progress_.rescale(tree_.totalFiles));
      observer_.clearResults();
      if (!tree_.folders.empty()) observer_.showCaption(tree_.folders.front());
    }
    while (next_ < list_.folderEnds.size() && list_.folderEnds[next_] <= done) {
      observer_.showProgress(progress_.folderBuilt(collected_.folders[next_].fileCount));
      ++next_;
      if (next_ < tree_.folders.size()) observer_.showCaption(tree_.folders[next_]);
    }
    return static_cast<int>(next_);
  }

 private:
  const FolderTree& tree_;
  const CollectedTree& collected_;
  const TreeList& list_;
  BuildProgress& progress_;
  IndexObserver& observer_;
  bool started_ = false;
  std::size_t next_ = 0;  // the first folder not yet done
};

}  // namespace

platform::FileStatus canCreateLockFile(const std::string& lockPath) {
  // A lock file that exists can be locked; opening it again to find out would fail on
  // Windows while its holder keeps it open for writing. A folder in its place cannot.
  if (platform::pathExists(lockPath) && !platform::isDirectory(lockPath)) {
    return platform::FileStatus::success();
  }
  std::unique_ptr<platform::WritableFile> file;
  return platform::defaultFileWriter().open(lockPath, platform::OpenMode::kAppend, file);
}

std::string indexFolderOf(const std::string& folder, const std::string& dbName) {
  return platform::joinPath(folder, dbName);
}

std::string indexBaseOf(const std::string& folder, const std::string& dbName) {
  return platform::joinPath(indexFolderOf(folder, dbName), dbName);
}

std::string buildIndexFolderOf(const FinderPaths& paths, const std::string& folder,
                               const std::string& dbName) {
  return platform::locateIndex(paths.indexCacheFolder, folder, dbName).buildFolder;
}

std::string dbBuildLockPath(const FinderPaths& paths, const std::string& folder,
                            const std::string& dbName) {
  return buildLockPath(paths.tempFolder, buildIndexFolderOf(paths, folder, dbName));
}

std::string buildLockPath(const std::string& tempFolder, const std::string& indexFolder) {
  char name[64];
  std::snprintf(name, sizeof name, "build-%016llx.lock",
                static_cast<unsigned long long>(pathHash(indexFolder)));
  return platform::joinPath(tempFolder, name);
}

std::string commitLockPath(const std::string& tempFolder, const std::string& indexFolder) {
  char name[64];
  std::snprintf(name, sizeof name, "commit-%016llx.lock",
                static_cast<unsigned long long>(pathHash(indexFolder)));
  return platform::joinPath(tempFolder, name);
}

std::string buildScratchFolder(const std::string& tempFolder, const std::string& indexFolder) {
  char name[64];
  std::snprintf(name, sizeof name, "build-%016llx",
                static_cast<unsigned long long>(pathHash(indexFolder)));
  return platform::joinPath(tempFolder, name);
}

IndexOutcome runIndexWorker(const IndexJob& job, const std::string& now,
                            IndexObserver& observer) {
  IndexOutcome outcome;
  if (job.indexIdle != nullptr) {
    int idle = 1;
    if (!job.indexIdle->compare_exchange_strong(idle, 0)) {
      outcome.status = IndexStatus::kAlreadyRunning;
      return outcome;
    }
  }
  IdleFlagReset idleReset(job.indexIdle);

  if (!prepareFinderStorage(job.paths).empty()) {
    outcome.status = IndexStatus::kNoTempFolder;
    return outcome;
  }
  const std::string indexFolder = buildIndexFolderOf(job.paths, job.buildFolder, job.dbName);
  outcome.indexFolder = indexFolder;
  platform::FileWriter& writer = platform::fileWriterOr(job.writer);
  const std::string lockPath = buildLockPath(job.paths.tempFolder, indexFolder);
  std::optional<platform::FileLock> buildLock = platform::FileLock::tryAcquire(lockPath);
  if (!buildLock) {
    // Only a lock file that exists and is held means another build; one that cannot
    // be created (a read-only install, say) is a different story.
    outcome.failure = canCreateLockFile(lockPath);
    outcome.status = outcome.failure.ok() ? IndexStatus::kBusy : IndexStatus::kNoLockFile;
    return outcome;
  }

  BuildProgress progress;
  observer.showProgress(progress.start());
  FolderTree tree = expandFolderTree(job.buildFolder, [&](const std::string& folder) {
    observer.showCaption(folder);
    observer.showProgress(progress.folderFound());
  });
  outcome.totalFiles = tree.totalFiles;
  auto cancelled = [&job] { return job.cancel != nullptr && job.cancel->load(); };
  if (cancelled()) {
    outcome.status = IndexStatus::kCancelled;
    return outcome;
  }
  // An index holds a sentence of every document and their paths: it is as private as
  // the most private of them, and shared as today only when all are open to everyone.
  const CollectedTree collected = collectTree(tree, indexFolder, job.dbName);
  outcome.ownerOnly = collected.hasPrivateDocument;

  // The new index is written beside the old one, which stays searchable and whole
  // until the new one is complete.
  if (indexFolder != indexFolderOf(job.buildFolder, job.dbName)) {
    // The cache mirrors the folder's path; its folders are the user's alone. When they
    // cannot be made, creating the index folder below fails and says why.
    platform::createPrivateFolders(indexFolder.substr(0, indexFolder.find_last_of('/')));
  }
  outcome.failure = writer.createFolder(indexFolder);
  const std::string indexBase = platform::joinPath(indexFolder, job.dbName);
  const std::string commitLock = commitLockPath(job.paths.tempFolder, indexFolder);
  if (outcome.failure.ok()) {
    // The folder first: once it is closed, no other user can open a staged file, not
    // even in the moment between its creation and its own change of rights.
    platform::FileStatus folderRights = platform::setOwnerOnly(indexFolder, outcome.ownerOnly);
    if (!folderRights.ok() && outcome.ownerOnly) {
      outcome.failure = folderRights;
    }
  }
  std::optional<BuildScratch> scratch;
  if (outcome.failure.ok()) {
    outcome.failure = BuildScratch::create(
        writer, buildScratchFolder(job.paths.tempFolder, indexFolder), scratch);
  }
  TreeList list;
  if (outcome.failure.ok()) {
    list = listTree(collected, scratch->folder());
    // The list file is still written where a build starts, for anyone who follows the
    // build through it; the engine takes the list from memory. A scratch folder that
    // cannot hold it is no place for the converters' output either: the build stops.
    outcome.failure = writeDocumentListFile(list.paths, scratch->documentListPath(), job.writer);
    if (!outcome.failure.ok()) {
      outcome.foldersSkipped = static_cast<int>(tree.folders.size());
    }
  }
  if (!outcome.failure.ok()) {
    observer.showPathField(job.documentPath);
    observer.showCaption(kCaption);
    outcome.status = IndexStatus::kIndexFailed;
    return outcome;
  }

  FolderSteps steps(tree, collected, list, progress, observer);
  BuildOptions options;
  options.workers = job.workers;
  options.fullBuild = job.fullBuild;
  options.writer = job.writer;
  options.ownerOnly = outcome.ownerOnly;
  options.cancel = job.cancel;
  options.commitLock = [&commitLock]() -> std::shared_ptr<void> {
    return std::make_shared<std::optional<platform::FileLock>>(
        platform::FileLock::acquire(commitLock));
  };
  options.progress = [&](std::size_t done, std::size_t) {
    outcome.folders = steps.documentsDone(done);
  };
  BuildIndexReport report;
  Index index(indexBase, IndexOptions{job.programFolder, 0});
  const Status built = index.build(list.documents, options, report);
  scratch.reset();
  outcome.documents = report.recordsWritten;
  outcome.reused = report.recordsReused;
  outcome.fullBuildReason = report.fullBuildReason;
  outcome.skipped = std::move(report.skipped);
  outcome.partlyRead = std::move(report.partlyRead);
  outcome.failure = report.failure;
  observer.showPathField(job.documentPath);
  observer.showCaption(kCaption);
  if (built.code == StatusCode::kCancelled) {
    outcome.status = IndexStatus::kCancelled;
    return outcome;
  }
  if (!built.ok()) {
    outcome.status = IndexStatus::kIndexFailed;
    return outcome;
  }

  outcome.date = now;
  outcome.catalogueWritten = stampCatalogue(job, now, outcome);
  observer.showProgress(BuildProgress::finished());
  return outcome;
}

}  // namespace tessaly
