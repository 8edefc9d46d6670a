// SPDX-License-Identifier: GPL-3.0-or-later
// Where the programs keep what they write: the catalogue, the scratch folder and the
// indexes of folders the user cannot write, in the install root or, when the user
// cannot write the root, in the user's own folders. One rule for every program.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/userfolders.h"

namespace tessaly::platform {

// The facts the rule decides on. Programs take them from the OS (probeStorage); tests
// state them.
struct StorageFacts {
  bool rootWritable = true;                // the user may write the install root
  std::optional<UserFolders> userFolders;  // none: everything stays in the install root
};

// The places of one install root for this user. Paths have no trailing separator.
struct StoragePlaces {
  std::string programFolder;     // root/DeskLore: programs, profile, icons (read only)
  std::string catalogueFolder;   // root/DeskLore, or <data home>/tessaly
  std::string scratchFolder;     // root/tmp, or <runtime dir>/tessaly, else
                                 // <cache home>/tessaly/tmp
  std::string indexCacheFolder;  // <cache home>/tessaly/index, where the indexes of
                                 // folders the user cannot write go; empty where there
                                 // is no per-user cache (they then stay in place)
  bool perUser = false;          // catalogue and scratch folder are the user's own
};

// Whether the user may write `installRoot` (and its DeskLore folder, when it exists)
// and the user's folders. An empty root counts as not writable.
StorageFacts probeStorage(const std::string& installRoot);

// The rule. The catalogue and the scratch folder go to the user's folders when the
// root is not writable and the user's folders name both a data home and a place for
// scratch files; otherwise they stay in the root. The index cache is set whenever the
// user has a cache home, whatever the root.
StoragePlaces storagePlaces(const std::string& installRoot, const StorageFacts& facts);

// storagePlaces(installRoot, probeStorage(installRoot)).
StoragePlaces storagePlacesFor(const std::string& installRoot);

// Makes the scratch folder exist: per user with its missing parents, each created for
// the user alone; in the root the one folder root/tmp, made the user's alone when the
// user owns it. Empty on success, else the cause.
std::string prepareScratchFolder(const StoragePlaces& places);

// prepareScratchFolder, and per user the catalogue folder too (created for the user
// alone). Empty on success, else the cause.
std::string prepareStorage(const StoragePlaces& places);

// Where the index of the folder `folder` lies when it cannot lie in place:
// <indexCacheFolder>/<folder's absolute path>/<dbName>, so every folder has its own
// place and the name says which folder it indexes ("/usr/share/doc" with DB
// "share_doc_mdx" gives <cache>/usr/share/doc/share_doc_mdx). "." and ".." steps and
// repeated separators of `folder` are resolved first. REQUIRES: folder is absolute.
std::string cachedIndexFolder(const std::string& indexCacheFolder, const std::string& folder,
                              const std::string& dbName);

// Where the index of a DB lies, for builds and for searches.
struct IndexPlace {
  std::string buildFolder;   // where this user's build writes the index folder
  std::string searchFolder;  // where a search reads it
  std::string cacheFolder;   // the cached place (empty without an index cache)
};

// What locateIndex asks of the file system; an empty function asks the OS
// (isWritableFolder, isDirectory, pathExists).
struct IndexPlaceProbe {
  std::function<bool(const std::string&)> isWritableFolder;  // files can be made in it
  std::function<bool(const std::string&)> isFolder;          // an existing folder
  std::function<bool(const std::string&)> exists;            // an entry of any kind
};

// The one rule builds and searches share, for the DB `dbName` of `folder`: a build
// writes the in-place index folder folder/dbName when the user can write it, or when
// it is no folder yet and the user can write `folder` (a file in its way then fails the
// build with that cause, as it always did); else the cached place. A search reads the place a build would
// write when it holds an index (the record file folder/dbName/dbName), else the other
// place when that holds one: so an index built in place earlier, or by another user,
// is still found. Without an index cache everything is in place.
IndexPlace locateIndex(const std::string& indexCacheFolder, const std::string& folder,
                       const std::string& dbName, const IndexPlaceProbe& probe = {});

}  // namespace tessaly::platform
