// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the storage rule: where the catalogue, the scratch folder and an index go for
// each kind of install root and environment.
#include "platform/storage.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>

#include "platform/settings.h"
#include "platform/testsupport/scratchfolder.h"

namespace tessaly::platform {
namespace {

// Checks the storage rule against stated facts: tables of cases go through storagePlaces,
// cachedIndexFolder and locateIndex, and the results are compared with literal paths. One test
// works on the real system instead. It makes a scratch root, points TESSALY_ROOT at it and follows
// installRoot, storagePlacesFor and prepareStorage to a folder on disk. The helper here gives the
// user folders of an environment in which HOME alone is set, which the table of places uses for
// its defaults.
UserFolders homeDefaults(const char* home) {
  return xdgUserFolders([home](const char* name) -> std::optional<std::string> {
    return std::string(name) == "HOME" ? std::optional<std::string>(home) : std::nullopt;
  });
}

TEST(StoragePlaces, TheRootWhenWritableElseTheUsersFolders) {
  // Data home, cache home and runtime folder, in that order; the expected paths below show which
  // one each place is built from.
  const UserFolders xdg{"/home/ann/data", "/home/ann/cache", "/run/user/1000"};
  struct Case {
    const char* label;
    StorageFacts facts;
    StoragePlaces expected;
  };
  // The writable root still expects an index cache in the user's cache home, as that place does
  // not depend on the root. The last two cases expect perUser to be false although the root is
  // read-only, because no user folder can take the files.
  const Case cases[] = {
      {"writable root", {true, xdg},
       {"/opt/t/DeskLore", "/opt/t/DeskLore", "/opt/t/tmp", "/home/ann/cache/tessaly/index", false}},
      {"read-only root, XDG variables set", {false, xdg},
       {"/opt/t/DeskLore", "/home/ann/data/tessaly", "/run/user/1000/tessaly",
        "/home/ann/cache/tessaly/index", true}},
      {"read-only root without a runtime folder",
       {false, UserFolders{"/home/ann/data", "/home/ann/cache", ""}},
       {"/opt/t/DeskLore", "/home/ann/data/tessaly", "/home/ann/cache/tessaly/tmp",
        "/home/ann/cache/tessaly/index", true}},
      {"read-only root, variables unset: HOME defaults", {false, homeDefaults("/home/bob")},
       {"/opt/t/DeskLore", "/home/bob/.local/share/tessaly", "/home/bob/.cache/tessaly/tmp",
        "/home/bob/.cache/tessaly/index", true}},
      {"read-only root, no user folder known", {false, UserFolders{}},
       {"/opt/t/DeskLore", "/opt/t/DeskLore", "/opt/t/tmp", "", false}},
      {"no per-user storage on the platform", {false, std::nullopt},
       {"/opt/t/DeskLore", "/opt/t/DeskLore", "/opt/t/tmp", "", false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const StoragePlaces places = storagePlaces("/opt/t", c.facts);
    // EXPECT rather than ASSERT, so one wrong field does not hide the others of the same case.
    EXPECT_EQ(places.programFolder, c.expected.programFolder);
    EXPECT_EQ(places.catalogueFolder, c.expected.catalogueFolder);
    EXPECT_EQ(places.scratchFolder, c.expected.scratchFolder);
    EXPECT_EQ(places.indexCacheFolder, c.expected.indexCacheFolder);
    EXPECT_EQ(places.perUser, c.expected.perUser);
  }
}

TEST(StoragePlaces, ARootNamedByTessalyRootThatTheUserCanWriteIsUsedAsItIs) {
  testing::ScratchFolder root("storage_root");
  std::filesystem::create_directories(root.path() / "DeskLore");
  const char* before = std::getenv("TESSALY_ROOT");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv has
  // changed the variable.
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("TESSALY_ROOT", root.path().c_str(), 1);
  const std::optional<std::string> found = installRoot(kKeyKinfold);
  // Restored before the first ASSERT: a failing ASSERT leaves the test at once, and the changed
  // variable would then reach the tests that run after it in this process.
  saved ? setenv("TESSALY_ROOT", saved->c_str(), 1) : unsetenv("TESSALY_ROOT");
  // Has to be an ASSERT, since the next line dereferences the optional.
  ASSERT_EQ(found, root.path().string());
  const StoragePlaces places = storagePlacesFor(*found);
  EXPECT_FALSE(places.perUser);
  EXPECT_EQ(places.catalogueFolder, (root.path() / "DeskLore").string());
  EXPECT_EQ(places.scratchFolder, (root.path() / "tmp").string());
  // The test made only DeskLore, so root/tmp found afterwards is the work of this call. The empty
  // string means success.
  EXPECT_EQ(prepareStorage(places), "");
  EXPECT_TRUE(std::filesystem::is_directory(root.path() / "tmp"));
  // An empty root is never written: the file system's root folder is nobody's scratch.
  EXPECT_FALSE(probeStorage("").rootWritable);
}

TEST(CachedIndexFolder, MirrorsTheFoldersAbsolutePath) {
  struct Case {
    const char* folder;
    const char* expected;
  };
  // In the third case "." is dropped and ".." cancels "x", which leaves /usr/share/doc. In the
  // fourth, ".." at the root stays at the root, so a path cannot climb out of the cache folder.
  // The root itself adds no step. The last case expects a non-ASCII byte, blanks, quotes and shell
  // characters to come through unchanged.
  const Case cases[] = {
      {"/usr/share/doc", "/c/index/usr/share/doc/share_doc_mdx"},
      {"/usr/share/doc/", "/c/index/usr/share/doc/share_doc_mdx"},
      {"/usr//share/./x/../doc", "/c/index/usr/share/doc/share_doc_mdx"},
      {"/../usr/share/doc", "/c/index/usr/share/doc/share_doc_mdx"},
      {"/", "/c/index/share_doc_mdx"},
      {"/srv/B\xE4r $(x) \"q\"", "/c/index/srv/B\xE4r $(x) \"q\"/share_doc_mdx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cachedIndexFolder("/c/index", c.folder, "share_doc_mdx"), c.expected) << c.folder;
  }
}

TEST(LocateIndex, BuildsWhereTheUserCanWriteAndSearchesWhereAnIndexIs) {
  const std::string inPlace = "/docs/N";
  const std::string cached = "/c/index/docs/N";
  struct Case {
    const char* label;
    std::set<std::string> writable;
    std::set<std::string> folders;  // besides "/docs"
    std::set<std::string> files;
    std::string build;
    std::string search;
  };
  // The record file /docs/N/N is what marks an index as present; the folder /docs/N alone does
  // not.
  const std::string record = inPlace + "/N";
  const std::string cachedRecord = cached + "/N";
  // Take the read-only index folder of another user: /docs/N is a folder that cannot be written,
  // so the build goes to the cache although /docs is writable. The cache holds no record but
  // /docs/N/N exists, so the search reads in place. In the last case /docs/N is a file, so the
  // build stays in place, and with no record anywhere the search names the build's place.
  const Case cases[] = {
      {"writable folder, no index yet", {"/docs"}, {}, {}, inPlace, inPlace},
      {"read-only folder, no index yet", {}, {}, {}, cached, cached},
      {"read-only folder indexed in place earlier or by another user", {}, {inPlace},
       {record}, cached, inPlace},
      {"read-only folder with both indexes: the user's own wins", {}, {inPlace, cached},
       {record, cachedRecord}, cached, cached},
      {"folder writable again, index still in the cache", {"/docs"}, {cached},
       {cachedRecord}, inPlace, cached},
      {"writable folder with both indexes", {"/docs", inPlace}, {inPlace, cached},
       {record, cachedRecord}, inPlace, inPlace},
      {"read-only folder, writable index folder of an earlier build", {inPlace}, {inPlace},
       {record}, inPlace, inPlace},
      {"writable folder, read-only index folder of another user", {"/docs"}, {inPlace},
       {record}, cached, inPlace},
      {"writable folder, a file where the index folder belongs", {"/docs"}, {}, {inPlace},
       inPlace, inPlace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The three answers come from the sets of the case, so the result does not depend on the
    // machine's files or on the user's rights.
    IndexPlaceProbe probe;
    probe.isWritableFolder = [&](const std::string& path) { return c.writable.count(path) > 0; };
    probe.isFolder = [&](const std::string& path) {
      return path == "/docs" || c.folders.count(path) > 0;
    };
    // Also looks at the plain files, unlike isFolder: that is how a file in the way of the index
    // folder exists without being a folder.
    probe.exists = [&](const std::string& path) {
      return path == "/docs" || c.folders.count(path) > 0 || c.files.count(path) > 0;
    };
    const IndexPlace place = locateIndex("/c/index", "/docs", "N", probe);
    EXPECT_EQ(place.buildFolder, c.build);
    EXPECT_EQ(place.searchFolder, c.search);
    // The same in each case, as the cached place follows from the paths alone and not from what
    // the probes answer.
    EXPECT_EQ(place.cacheFolder, cached);
  }
  // Without an index cache everything stays in place, whatever can be written.
  IndexPlaceProbe nothing;
  // All three are set because an empty function would ask the OS about the real /docs.
  nothing.isWritableFolder = [](const std::string&) { return false; };
  nothing.isFolder = [](const std::string&) { return false; };
  nothing.exists = [](const std::string&) { return false; };
  const IndexPlace place = locateIndex("", "/docs", "N", nothing);
  EXPECT_EQ(place.buildFolder, inPlace);
  EXPECT_EQ(place.searchFolder, inPlace);
  EXPECT_EQ(place.cacheFolder, "");
}

}  // namespace
}  // namespace tessaly::platform
