// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's start-up without its window: paths from the install root, index or find
// mode, the DB name, and the first look-up of the folder in the catalogue.
#pragma once

#include <cstddef>
#include <string>

#include "dbservices/catalogue.h"
#include "dbservices/commandline.h"
#include "platform/clock.h"
#include "platform/storage.h"

namespace tessaly {

// Where one finder run reads and writes. deriveFinderPaths gives the layout inside the
// install root; finderPathsFor moves the catalogue and the temp folder to the user's
// own folders when the user cannot write the root (platform/storage.h).
struct FinderPaths {
  std::string installRoot;
  std::string programFolder;     // root/DeskLore (the list icons, converters, "tessaly.de")
  std::string tempFolder;        // root/tmp, or the user's scratch folder
  std::string cataloguePath;     // root/DeskLore/dbdescription.xml, or in the user's data
  // Below it lie the indexes of folders the user cannot write (locateIndex); empty:
  // every index lies in place, in its folder.
  std::string indexCacheFolder;
  bool perUser = false;  // catalogue and temp folder are the user's own, not the root's
};

// The layout inside the install root. An empty root makes the paths hang below the file
// system root ("/tmp", "/DeskLore/dbdescription.xml"); no index cache.
FinderPaths deriveFinderPaths(const std::string& installRoot);

// The paths of this user's runs for `installRoot`: deriveFinderPaths when the catalogue
// and the temp folder stay in the root, else those two in the user's folders; the index
// cache of `places` either way.
FinderPaths finderPathsFor(const std::string& installRoot,
                           const platform::StoragePlaces& places);
// The same with the places probed from the OS (platform::storagePlacesFor).
FinderPaths finderPathsFor(const std::string& installRoot);

// Makes the temp folder exist, and per user the catalogue's folder too, each missing
// folder of the user's created for the user alone. Empty on success, else the cause.
std::string prepareFinderStorage(const FinderPaths& paths);

// "DD.MM.20YY HH:MM:SS": the century is always written as 20, as the catalogue has it.
std::string formatCatalogueDate(const platform::LocalDateTime& time);

enum class FinderMode { kIndex, kFind };

// The state of one finder run after start-up (the window's fields, without controls).
struct FinderState {
  FinderMode mode = FinderMode::kIndex;
  std::string documentPath;    // the -x value
  std::string currentFolder;   // folder of the selected DB
  std::string buildFolder;     // folder an index build walks
  std::string searchFolder;    // folder holding the selected DB's index folder
  std::string selectedDbName;  // in index mode the name computed from the folder
  FinderPaths paths;
  Catalogue catalogue;                // as read, plus the new entry in index mode
  // Why the catalogue file did not read back cleanly (kNone when it did); `catalogue`
  // then holds every entry that could be read, and the next change keeps the damaged
  // file beside the new one (editCatalogue).
  CatalogueDamage catalogueDamage = CatalogueDamage::kNone;
  std::string catalogueDamageDetail;
  std::size_t catalogueEntriesRead = 0;  // entries read from the file
  std::size_t currentDbIndex = 0;     // entry to select when the DB list is filled
};

// Start-up from a parsed command line, with the paths of finderPathsFor (per user, its
// folders are created here). Without a document: index mode, empty paths and the
// catalogue as read, nothing selected (the window offers to choose). With one: index
// mode when it is a folder (isDirectoryPath), else find mode; the catalogue is read and
// the last entry whose link equals the document path without regard to case is
// selected; in index mode a folder not yet in the catalogue gets a new entry at the
// end, dated `now`, held in memory only. In find mode nothing is added, and when no
// link equals the document path the entry whose folder holds the document is selected
// (findEntryHoldingDocument), else the first.
FinderState startFinder(const FinderCommandLine& commandLine, const std::string& now);

}  // namespace tessaly
