// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of a finder run: derived paths, mode, DB name and catalogue look-up.
#include "dbservices/startup.h"

#include <cstdio>
#include <optional>

#include "dbservices/dbname.h"
#include "platform/access.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/userfolders.h"

namespace tessaly {

FinderPaths deriveFinderPaths(const std::string& installRoot) {
  FinderPaths paths;
  paths.installRoot = installRoot;
  paths.programFolder = platform::joinPath(installRoot, "DeskLore");
  paths.tempFolder = platform::joinPath(installRoot, "tmp");
  paths.cataloguePath = platform::joinPath(paths.programFolder, "dbdescription.xml");
  return paths;
}

FinderPaths finderPathsFor(const std::string& installRoot,
                           const platform::StoragePlaces& places) {
  FinderPaths paths = deriveFinderPaths(installRoot);
  paths.indexCacheFolder = places.indexCacheFolder;
  if (places.perUser) {
    paths.perUser = true;
    paths.tempFolder = places.scratchFolder;
    paths.cataloguePath = platform::joinPath(places.catalogueFolder, "dbdescription.xml");
  }
  return paths;
}

FinderPaths finderPathsFor(const std::string& installRoot) {
  return finderPathsFor(installRoot, platform::storagePlacesFor(installRoot));
}

std::string prepareFinderStorage(const FinderPaths& paths) {
  if (!paths.perUser) {
    if (!platform::createDirectory(paths.tempFolder)) {
      return "cannot create the temp folder " + paths.tempFolder;
    }
    // Document lists, result lists and converter output hold the documents' paths and
    // text: the user's alone, also in a shared root.
    platform::setOwnerOnly(paths.tempFolder, true);
    return std::string();
  }
  const std::size_t slash = paths.cataloguePath.find_last_of("/\\");
  const std::string catalogueFolder =
      slash == std::string::npos ? std::string(".") : paths.cataloguePath.substr(0, slash);
  for (const std::string& folder : {catalogueFolder, paths.tempFolder}) {
    if (std::string failure = platform::createPrivateFolders(folder); !failure.empty()) {
      return failure;
    }
  }
  return std::string();
}

std::string formatCatalogueDate(const platform::LocalDateTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d.%02d.20%02d %02d:%02d:%02d", time.day % 100,
                time.month % 100, time.year % 100, time.hour % 100, time.minute % 100,
                time.second % 100);
  return text;
}

namespace {

void readCatalogueInto(FinderState& state) {
  CatalogueReading reading = readCatalogueFile(state.paths.cataloguePath, state.paths.tempFolder);
  state.catalogue = std::move(reading.entries);
  state.catalogueDamage = reading.damage;
  state.catalogueDamageDetail = std::move(reading.detail);
  state.catalogueEntriesRead = state.catalogue.size();
}

}  // namespace

FinderState startFinder(const FinderCommandLine& commandLine, const std::string& now) {
  FinderState state;
  state.paths = finderPathsFor(commandLine.installRoot);
  if (state.paths.perUser) {
    // A failure shows later, where a file cannot be written, with its path.
    prepareFinderStorage(state.paths);
  }
  if (!commandLine.hasDocument) {
    // Index mode without a folder yet: the known DBs are shown, none is selected.
    readCatalogueInto(state);
    return state;
  }
  state.documentPath = commandLine.documentPath;
  std::string computedName;
  if (isDirectoryPath(state.documentPath)) {
    state.mode = FinderMode::kIndex;
    computedName = makeDbName(state.documentPath);
    state.currentFolder = state.documentPath;
    state.buildFolder = state.documentPath;
    state.searchFolder = state.documentPath;
    state.selectedDbName = computedName;
  } else {
    state.mode = FinderMode::kFind;
  }
  readCatalogueInto(state);
  std::optional<std::size_t> match = findEntryByLink(state.catalogue, state.documentPath);
  if (!match && state.mode == FinderMode::kFind) {
    // A document is searched in the DB that indexes it; the first DB is only the
    // fallback for documents outside every DB's folder.
    match = findEntryHoldingDocument(state.catalogue, state.documentPath);
  }
  if (match) {
    state.currentDbIndex = *match;
  } else if (state.mode == FinderMode::kIndex) {
    state.catalogue.push_back(DbRecord{now, computedName, state.documentPath, ""});
    state.currentDbIndex = state.catalogue.size() - 1;
  }
  return state;
}

}  // namespace tessaly
