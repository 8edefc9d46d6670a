// SPDX-License-Identifier: GPL-3.0-or-later
// The index-building worker as a plain function: walks a DB's folder tree, rebuilds its
// index folder by folder through the engine, and dates the DB in the catalogue. The
// window runs it on a thread and turns the observer's calls into GUI updates.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "retrieval/buildindex.h"
#include "dbservices/catalogue.h"
#include "dbservices/startup.h"
#include "platform/filewriter.h"

namespace tessaly {

// What a build reports while it runs; every call comes from the worker's thread.
// The default implementations do nothing.
class IndexObserver {
 public:
  virtual ~IndexObserver() = default;
  virtual void showCaption(const std::string& /*text*/) {}    // folder at work
  virtual void showPathField(const std::string& /*text*/) {}  // top path field
  virtual void showProgress(int /*position*/) {}               // 0..kProgressRange
  virtual void clearResults() {}                               // empty the result list
};

struct IndexJob {
  std::string buildFolder;    // F, the folder the DB indexes
  std::string dbName;         // N; the index lies in F/N, its files are F/N/N... (or in
                              // the index cache when the user cannot write F/N)
  std::string documentPath;   // shown in the path field again at the end
  std::string programFolder;  // handed to the engine, with trailing separator
  FinderPaths paths;          // temp folder, catalogue and index cache paths
  // The catalogue entry selected for the build (its name and link identify it in the
  // file); the worker works on this copy, never on the window's list.
  DbRecord entry;
  // The window's index-idle flag: tested and cleared at the start, set at the end.
  // May be null (the command line has no window).
  std::atomic<int>* indexIdle = nullptr;
  // Writes the index files and the catalogue; the default writer when null.
  platform::FileWriter* writer = nullptr;
  // Threads that read and analyse documents (0: one per core); the index is the same
  // for every number.
  unsigned workers = 0;
  // Set to true (from any thread) to stop the build soon: between documents, or after
  // the folder walk. May be null: the build cannot be cancelled.
  const std::atomic<bool>* cancel = nullptr;
  // True: read every document anew. False: documents unchanged since the last build
  // (same path, length and modification time) keep their records; the index comes out
  // the same byte for byte either way.
  bool fullBuild = false;
};

enum class IndexStatus {
  kBuilt,          // the index was rebuilt and the catalogue written
  kAlreadyRunning, // the index-idle flag was 0: another build of this window runs
  kBusy,           // another process builds this DB; nothing was touched
  kNoTempFolder,   // the temp folder (per user: or the catalogue's folder) cannot be
                   // created; nothing was touched
  kNoLockFile,     // the build's lock file cannot be created (`failure` says why)
  kIndexFailed,    // the index could not be written (`failure` says why); the old
                   // index and the catalogue are as they were
  kCancelled,      // job.cancel stopped the build; its staging files are gone, the old
                   // index and the catalogue are as they were
};

struct IndexOutcome {
  IndexStatus status = IndexStatus::kBuilt;
  int folders = 0;             // folders indexed
  int totalFiles = 0;          // files seen in the tree
  int documents = 0;           // documents that got a record
  int reused = 0;              // of those, records taken over from the previous index
  std::string fullBuildReason; // why no record could be taken over, or empty
  std::vector<SkippedDocument> skipped;  // documents that got none, and why
  std::vector<PartlyReadDocument> partlyRead;  // documents read in part (buildindex.h)
  platform::FileStatus failure;          // the cause of kNoLockFile and kIndexFailed
  int foldersSkipped = 0;      // folders not built because the document list could not
                               // be written (the build then stops with kIndexFailed)
  bool catalogueWritten = false;
  std::string catalogueFailure;  // why the catalogue was not written, when it was not
  std::string damagedCatalogueKeptAs;  // where a damaged catalogue was kept, or empty
  std::string indexFolder;     // where the index was (or was to be) written
  bool ownerOnly = false;      // a document or folder of the tree is closed to other
                               // users, so the index files are the user's alone (0600,
                               // its folder 0700); else they get the usual rights
  std::string date;            // the date given to the DB
  Catalogue catalogue;         // the catalogue as written, when catalogueWritten
  std::size_t position = 0;    // the built DB's position in it
};

// F/N and F/N/N for a DB: its index in place.
std::string indexFolderOf(const std::string& folder, const std::string& dbName);
std::string indexBaseOf(const std::string& folder, const std::string& dbName);

// Where this user's build of the DB `dbName` of `folder` writes its index folder: in
// place, or below paths.indexCacheFolder (platform::locateIndex).
std::string buildIndexFolderOf(const FinderPaths& paths, const std::string& folder,
                               const std::string& dbName);

// The build lock of that DB for this user: buildLockPath of its build index folder.
std::string dbBuildLockPath(const FinderPaths& paths, const std::string& folder,
                            const std::string& dbName);

// The lock file that keeps two builds of the DB indexed in `indexFolder` apart; it lies
// in the temp folder, named after a hash of the index folder's path.
std::string buildLockPath(const std::string& tempFolder, const std::string& indexFolder);

// Whether the lock file at `lockPath` can be created or opened at all; success when it
// can. Tells a lock held by another process from one that cannot exist (a missing or
// read-only temp folder), which must not be reported as a build in progress.
platform::FileStatus canCreateLockFile(const std::string& lockPath);

// The lock file a build holds while it moves its new index files into place and a
// search holds while it reads them, so no search sees old and new files mixed.
std::string commitLockPath(const std::string& tempFolder, const std::string& indexFolder);

// The scratch folder of the build of the DB indexed in `indexFolder`, beside its build
// lock and named after the same hash: the build's document list and its converters'
// output lie there (buildscratch.h), so builds of different DBs run at once, also in
// different processes.
std::string buildScratchFolder(const std::string& tempFolder, const std::string& indexFolder);

// Builds the DB of `job` anew: walks the tree (progress 0..~2 per 100 folders),
// creates the index folder when missing (F/N, or its place in the index cache when the
// user cannot write F/N; buildIndexFolderOf), writes the document list of the whole
// tree, in walk order, to the build's scratch folder and builds the index from that
// list in one pass (Index::build): into staging files beside the old index, taking over
// the records of unchanged documents unless job.fullBuild (indexreuse.h), stamped and
// moved into place when every write and sync succeeded. Caption and progress still move
// folder by folder (progress up to 2800). Then it stamps the DB with `now` in the
// catalogue and writes it (progress 3000). The scratch folder is gone at the end,
// however the build ended. Only the files a build writes are ever replaced or removed:
// any other file in the index folder (a user's note, say) stays as it is. A failure to
// write the index leaves the old index and the catalogue as they were and returns
// kIndexFailed with the cause.
// The catalogue file is re-read under its lock and job.entry (matched by name and by
// folder without regard to case, appended when missing) dated there, so changes other
// processes made meanwhile are kept; the outcome carries the list as written, which
// the window takes over on its own thread.
// Two builds of one DB never interleave: a second one, in any process, returns kBusy.
IndexOutcome runIndexWorker(const IndexJob& job, const std::string& now,
                            IndexObserver& observer);

}  // namespace tessaly
