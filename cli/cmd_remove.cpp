// SPDX-License-Identifier: GPL-3.0-or-later
// `tessaly remove NAME`: takes a DB out of the catalogue; its index files stay where
// they are unless --delete-index deletes them too.
#include <algorithm>
#include <cstdio>

#include "cli/command.h"
#include "cli/counted.h"
#include "cli/finder_options.h"
#include "dbservices/catalogueedit.h"
#include "dbservices/indexremoval.h"
#include "dbservices/indexworker.h"
#include "platform/filelock.h"
#include "platform/storage.h"

namespace tessaly::cli {
namespace {

// Takes one DB out of the catalogue under that DB's build lock and, on request, deletes its index
// files afterwards. runRemove does the search, the locking and the erasing inside the callback it
// gives to editCatalogue; the callback leaves its findings in local variables, and the checks
// after the edit turn them into a message and an exit code. The entry goes first and the files
// second, so a failed deletion gives exit code 1 although the DB has left the catalogue. A wrong
// command line gives 2.
constexpr const char* kUsage =
    "usage: tessaly remove [--delete-index] [-t ROOT] [--] NAME|FOLDER\n"
    "\n"
    "Removes the DB named NAME (or the DB of FOLDER) from the catalogue. Its index\n"
    "files (in FOLDER/NAME, or in the user's index cache) are kept unless\n"
    "--delete-index is given. A DB that is being built cannot be removed.\n"
    "\n"
    "  --delete-index  delete the DB's index files too: only the files a build writes,\n"
    "                  and their folder once it is empty; documents are never touched\n"
    "  -t ROOT         install root (default: TESSALY_ROOT, else the parent of the\n"
    "                  program's DeskLore folder)\n"
    "  --              every word after it is NAME or FOLDER, also one that begins\n"
    "                  with '-'\n";

// Deletes the removed DB's index files and says what became of them; 0 when every one
// of them is gone.
int deleteIndex(const FinderPaths& paths, const DbRecord& removed) {
  // The entry has already left the catalogue at this point, which is why each message below begins
  // with "removed DB", even where files remain.
  IndexDeletion deletion = deleteIndexFiles(paths, removed.link, removed.name);
  for (const platform::FileStatus& failure : deletion.failures) {
    std::fprintf(stderr, "tessaly remove: cannot delete the index file %s\n",
                 platform::describeFileStatus(failure).c_str());
  }
  if (!deletion.failures.empty()) {
    // The total is rebuilt from both lists: 5 deleted and 2 failed make 7, reported as 5 deleted
    // of 7 and 2 that could not be.
    const std::size_t all = deletion.deletedFiles.size() + deletion.failures.size();
    std::printf("removed DB %s of %s; deleted %zu of its %s, %zu could not be\n",
                removed.name.c_str(), removed.link.c_str(), deletion.deletedFiles.size(),
                counted(static_cast<long long>(all), "index file", "index files").c_str(),
                deletion.failures.size());
    return 1;
  }
  if (deletion.deletedFiles.empty()) {
    std::printf("removed DB %s of %s; it had no index files\n", removed.name.c_str(),
                removed.link.c_str());
    return 0;
  }
  // The distinct folders of the deleted files in order of first appearance, so a folder with many
  // files is named once.
  std::vector<std::string> places;
  for (const std::string& file : deletion.deletedFiles) {
    // Cuts the file name off at the last slash: "/docs/db/part" gives "/docs/db".
    const std::string folder = file.substr(0, file.find_last_of('/'));
    if (std::find(places.begin(), places.end(), folder) == places.end()) {
      places.push_back(folder);
    }
  }
  std::string folders;
  for (const std::string& folder : places) {
    // Two folders come out as "/a/x and /b/x"; the first gets no joining word because folders is
    // still empty.
    folders += (folders.empty() ? "" : " and ") + folder;
  }
  std::printf("removed DB %s of %s and deleted its %s in %s\n", removed.name.c_str(),
              removed.link.c_str(),
              counted(static_cast<long long>(deletion.deletedFiles.size()), "index file",
                      "index files")
                  .c_str(),
              folders.c_str());
  return 0;
}

int runRemove(const std::vector<std::string>& arguments) {
  std::vector<std::string> rest;
  bool deleteIndexFilesToo = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--") {
      // The words after it are no options; the shared parser takes them as they are.
      rest.insert(rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
      break;
    }
    // Picked out here because the shared parser is told of -t alone. A DB that really has this
    // name can still be given after "--", where the loop has stopped looking.
    if (arguments[i] == "--delete-index") {
      deleteIndexFilesToo = true;
    } else {
      rest.push_back(arguments[i]);
    }
  }
  FinderOptions options = parseFinderOptions(rest, {"-t"});
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!options.error.empty() || options.positional.size() != 1) {
    std::fprintf(stderr, "tessaly remove: %s\n\n%s",
                 options.error.empty() ? "name one DB" : options.error.c_str(), kUsage);
    return 2;
  }
  std::optional<FinderPaths> paths = openInstallRoot(options, "remove");
  if (!paths) {
    return 1;
  }
  const std::string wanted = options.positional[0];
  // The callback fills these variables by reference, and they outlive it because the checks after
  // the edit need them. Those checks rely on an untouched lockFailure being ok().
  std::vector<std::size_t> matches;
  std::optional<DbRecord> removed;
  bool building = false;
  platform::FileStatus lockFailure;
  // Held until the index files are deleted, so no build of the DB starts meanwhile.
  std::optional<platform::FileLock> buildLock;
  CatalogueEditNotes notes;
  std::size_t entriesRead = 0;
  // Finding, locking and erasing all work on the list handed to the callback, so the positions in
  // matches fit the list that is changed. The callback returns true only on the path that erased
  // an entry.
  CatalogueEditStatus status = editCatalogue(
      paths->cataloguePath, paths->tempFolder, [&](Catalogue& catalogue) {
        entriesRead = catalogue.size();
        matches = findEntriesByNameOrFolder(catalogue, wanted);
        // No match and several matches both leave the list alone; matches.empty() tells them apart
        // further down.
        if (matches.size() != 1) {
          return false;
        }
        const DbRecord& record = catalogue[matches[0]];
        // A running build would write its entry back at its end; refuse instead.
        const std::string lockPath = dbBuildLockPath(*paths, record.link, record.name);
        // Taken before the entry is erased, so a DB whose lock cannot be had keeps its entry.
        buildLock = platform::FileLock::tryAcquire(lockPath);
        if (!buildLock) {
          // Only a lock file that exists and is held means a build in progress.
          lockFailure = canCreateLockFile(lockPath);
          // Exactly one of two reports follows: ok() sets building, otherwise lockFailure holds
          // the path and error for the message about the lock file.
          building = lockFailure.ok();
          return false;
        }
        // Must come before the erase: record refers into catalogue, and erasing the element
        // invalidates that reference. The copy also serves the messages and the deletion after the
        // edit.
        removed = record;
        catalogue.erase(catalogue.begin() + static_cast<std::ptrdiff_t>(matches[0]));
        return true;
      },
      nullptr, &notes);
  // Comes ahead of the exits below, so damage is reported even when nothing gets removed.
  reportCatalogueDamage("remove", paths->cataloguePath, notes.damage, notes.damageDetail,
                        entriesRead);
  if (!notes.keptAs.empty()) {
    std::fprintf(stderr, "tessaly remove: the damaged catalogue was kept as %s\n",
                 notes.keptAs.c_str());
  }
  if (status == CatalogueEditStatus::kFailed) {
    std::fprintf(stderr, "tessaly remove: %s\n", notes.failure.c_str());
    return 1;
  }
  // This check and the one for building must precede the test of removed. In both cases one DB
  // matched but removed is empty, and the user would be told that the name is ambiguous.
  if (!lockFailure.ok()) {
    std::fprintf(stderr, "tessaly remove: cannot create the lock file %s: %s\n",
                 lockFailure.path.c_str(), platform::describeFileError(lockFailure.error));
    return 1;
  }
  if (building) {
    std::fprintf(stderr, "tessaly remove: the DB %s is being built; try again when it is done\n",
                 wanted.c_str());
    return 1;
  }
  if (matches.empty()) {
    std::fprintf(stderr, "tessaly remove: no DB named %s in the catalogue %s\n", wanted.c_str(),
                 paths->cataloguePath.c_str());
    return 1;
  }
  // Only several matches arrive here: no match and both lock cases have returned, and a single
  // locked match has set removed.
  if (!removed) {
    std::fprintf(stderr, "tessaly remove: %s match %s; name the folder instead:\n",
                 counted(static_cast<long long>(matches.size()), "DB", "DBs").c_str(),
                 wanted.c_str());
    // The callback's list is not kept, so the file is read again to show the candidates. It may
    // have become shorter since, hence the bounds check on each position.
    Catalogue catalogue = readCatalogue(paths->cataloguePath, paths->tempFolder);
    for (std::size_t position : matches) {
      if (position < catalogue.size()) {
        std::fprintf(stderr, "  %s\t%s\n", catalogue[position].name.c_str(),
                     catalogue[position].link.c_str());
      }
    }
    return 1;
  }
  // buildLock is still held during this call and is released when runRemove returns.
  if (deleteIndexFilesToo) {
    return deleteIndex(*paths, *removed);
  }
  // No file is deleted on this path, so the lock need not be held for the closing message.
  buildLock.reset();
  // Asked of locateIndex instead of being joined from folder and name, since the index may lie in
  // the user's index cache.
  const std::string indexFolder =
      platform::locateIndex(paths->indexCacheFolder, removed->link, removed->name).searchFolder;
  std::printf("removed DB %s of %s; its index files in %s are kept\n", removed->name.c_str(),
              removed->link.c_str(), indexFolder.c_str());
  return 0;
}

const CommandRegistration kRegistration{
    {"remove", "remove a DB from the catalogue (--delete-index: its index files too)", runRemove}};

}  // namespace
}  // namespace tessaly::cli
