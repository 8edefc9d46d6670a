// SPDX-License-Identifier: GPL-3.0-or-later
// The storage rule: install root or the user's own folders, and the place of an index.
#include "platform/storage.h"

#include <filesystem>

#include "platform/access.h"
#include "platform/files.h"

namespace tessaly::platform {
namespace {

std::string join(const std::string& folder, const std::string& name) {
  if (!folder.empty() && isPathSeparator(folder.back())) {
    return folder + name;
  }
  return folder + pathSeparator() + name;
}

// The record file of an index, the file a search cannot do without.
bool holdsIndex(const IndexPlaceProbe& probe, const std::string& indexFolder,
                const std::string& dbName) {
  return !indexFolder.empty() && probe.exists(join(indexFolder, dbName));
}

}  // namespace

StorageFacts probeStorage(const std::string& installRoot) {
  StorageFacts facts;
  const std::string programFolder = join(installRoot, "DeskLore");
  // The catalogue is replaced through a file beside it in DeskLore, so that folder must
  // take new files as well as the root, which holds the scratch folder.
  facts.rootWritable = !installRoot.empty() && isWritableFolder(installRoot) &&
                       (!pathExists(programFolder) || isWritableFolder(programFolder));
  facts.userFolders = userFolders();
  return facts;
}

StoragePlaces storagePlaces(const std::string& installRoot, const StorageFacts& facts) {
  StoragePlaces places;
  places.programFolder = join(installRoot, "DeskLore");
  places.catalogueFolder = places.programFolder;
  places.scratchFolder = join(installRoot, "tmp");
  if (!facts.userFolders) {
    return places;
  }
  const UserFolders& user = *facts.userFolders;
  if (!user.cacheHome.empty()) {
    places.indexCacheFolder = user.cacheHome + "/tessaly/index";
  }
  const std::string scratch = !user.runtimeDir.empty() ? user.runtimeDir + "/tessaly"
                              : !user.cacheHome.empty() ? user.cacheHome + "/tessaly/tmp"
                                                        : std::string();
  // Without a data home and a scratch place the root stays the only choice; writing
  // there then fails with a message that names it.
  if (!facts.rootWritable && !user.dataHome.empty() && !scratch.empty()) {
    places.catalogueFolder = user.dataHome + "/tessaly";
    places.scratchFolder = scratch;
    places.perUser = true;
  }
  return places;
}

StoragePlaces storagePlacesFor(const std::string& installRoot) {
  return storagePlaces(installRoot, probeStorage(installRoot));
}

std::string prepareScratchFolder(const StoragePlaces& places) {
  if (places.perUser) {
    return createPrivateFolders(places.scratchFolder);
  }
  if (!createDirectory(places.scratchFolder)) {
    return "cannot create the folder " + places.scratchFolder;
  }
  // Converter output and result lists hold the text of documents: the user's alone,
  // also in a shared root. A folder of another user's stays as it is.
  setOwnerOnly(places.scratchFolder, true);
  return std::string();
}

std::string prepareStorage(const StoragePlaces& places) {
  if (places.perUser) {
    if (std::string failure = createPrivateFolders(places.catalogueFolder); !failure.empty()) {
      return failure;
    }
  }
  return prepareScratchFolder(places);
}

std::string cachedIndexFolder(const std::string& indexCacheFolder, const std::string& folder,
                              const std::string& dbName) {
  std::string mirror = std::filesystem::path(folder).lexically_normal().relative_path().generic_string();
  while (!mirror.empty() && mirror.back() == '/') {
    mirror.pop_back();
  }
  std::string place = indexCacheFolder;
  if (!mirror.empty()) {
    place += "/" + mirror;
  }
  return place + "/" + dbName;
}

IndexPlace locateIndex(const std::string& indexCacheFolder, const std::string& folder,
                       const std::string& dbName, const IndexPlaceProbe& given) {
  IndexPlaceProbe probe = given;
  if (!probe.isWritableFolder) probe.isWritableFolder = isWritableFolder;
  if (!probe.exists) probe.exists = pathExists;
  if (!probe.isFolder) probe.isFolder = isDirectory;
  const std::string inPlace = join(folder, dbName);
  IndexPlace place{inPlace, inPlace, std::string()};
  if (indexCacheFolder.empty()) {
    return place;
  }
  place.cacheFolder = cachedIndexFolder(indexCacheFolder, folder, dbName);
  const bool inPlaceWritable =
      probe.isWritableFolder(inPlace) || (!probe.isFolder(inPlace) && probe.isWritableFolder(folder));
  place.buildFolder = inPlaceWritable ? inPlace : place.cacheFolder;
  const std::string& other = inPlaceWritable ? place.cacheFolder : inPlace;
  place.searchFolder = holdsIndex(probe, place.buildFolder, dbName) || !holdsIndex(probe, other, dbName)
                           ? place.buildFolder
                           : other;
  return place;
}

}  // namespace tessaly::platform
