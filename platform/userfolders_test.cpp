// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the user's folders: the XDG rule as a table, private folder creation and the
// writability probe.
#include "platform/userfolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/testsupport/scratchfolder.h"

namespace tessaly::platform {
namespace {

namespace fs = std::filesystem;

// The XDG rule is checked as pure logic: a map in each table row stands in for the environment, so
// the real variables of the test process have no influence. The other two tests need real folders,
// so they build them below a ScratchFolder and compare the answers and permission bits they get
// afterwards.
TEST(XdgUserFolders, FollowsTheVariablesElseTheHomeDefaults) {
  struct Case {
    const char* label;
    std::map<std::string, std::string> environment;
    UserFolders expected;
  };
  const Case cases[] = {
      {"all set",
       {{"HOME", "/home/ann"},
        {"XDG_DATA_HOME", "/data/ann"},
        {"XDG_CACHE_HOME", "/cache/ann/"},
        {"XDG_RUNTIME_DIR", "/run/user/1000"}},
       {"/data/ann", "/cache/ann", "/run/user/1000"}},
      {"only HOME", {{"HOME", "/home/ann"}}, {"/home/ann/.local/share", "/home/ann/.cache", ""}},
      {"empty and relative values count as unset",
       {{"HOME", "/home/ann"},
        {"XDG_DATA_HOME", ""},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_RUNTIME_DIR", "run/user"}},
       {"/home/ann/.local/share", "/home/ann/.cache", ""}},
      {"HOME is the root folder", {{"HOME", "/"}}, {"/.local/share", "/.cache", ""}},
      {"no HOME, variables set",
       {{"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/c"}}, {"/d", "/c", ""}},
      {"nothing set", {}, {"", "", ""}},
      {"relative HOME", {{"HOME", "ann"}}, {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A key missing from the map gives nullopt, while a key mapped to "" gives an empty string, so
    // an unset and an empty variable reach the rule as different inputs although both must count
    // as unset.
    UserFolders folders = xdgUserFolders([&](const char* name) -> std::optional<std::string> {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? std::nullopt
                                          : std::optional<std::string>(found->second);
    });
    EXPECT_EQ(folders.dataHome, c.expected.dataHome);
    EXPECT_EQ(folders.cacheHome, c.expected.cacheHome);
    EXPECT_EQ(folders.runtimeDir, c.expected.runtimeDir);
  }
}

TEST(CreatePrivateFolders, CreatesMissingFoldersForTheUserAloneAndLeavesOthers) {
  testing::ScratchFolder scratch("userfolders");
  const fs::path existing = scratch.path() / "existing";
  fs::create_directories(existing);
  // Mode 0755 is set explicitly so that the process's umask has no say in it; it differs from
  // 0700, so a change made to this folder by createPrivateFolders would show below.
  fs::permissions(existing, fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
  const fs::path wanted = existing / "a" / "b c" / "tessaly";
  EXPECT_EQ(createPrivateFolders(wanted.string()), "");
  for (const fs::path& created : {existing / "a", existing / "a" / "b c", wanted}) {
    ASSERT_TRUE(fs::is_directory(created)) << created;
    EXPECT_EQ(fs::status(created).permissions() & fs::perms::all, fs::perms::owner_all)
        << created;
  }
  EXPECT_EQ(fs::status(existing).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(createPrivateFolders(wanted.string()), "");  // existing: nothing to do

  const std::string file = scratch.write("file", "x");
  // A regular file stands where a folder is needed, so creation must fail and the message must
  // contain that file's path.
  const std::string blocked = createPrivateFolders(file + "/below");
  EXPECT_NE(blocked.find(file), std::string::npos) << blocked;
  EXPECT_NE(createPrivateFolders(""), "");
}

TEST(IsWritableFolder, TellsFoldersTheUserCanWrite) {
  testing::ScratchFolder scratch("writable");
  EXPECT_TRUE(isWritableFolder(scratch.path().string()));
  EXPECT_FALSE(isWritableFolder((scratch.path() / "missing").string()));
  EXPECT_FALSE(isWritableFolder(scratch.write("file", "x")));
  EXPECT_FALSE(isWritableFolder(""));
  const fs::path closed = scratch.path() / "closed";
  fs::create_directories(closed);
  // Mode 0500 lets the owner list and enter the folder but not create or remove entries in it.
  fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec);
  // The superuser passes every permission check; only a read-only file system stops it.
  if (geteuid() != 0) {
    EXPECT_FALSE(isWritableFolder(closed.string()));
  }
  // EXPECT_FALSE does not end the test, so the owner gets full access back even when the check
  // above fails.
  fs::permissions(closed, fs::perms::owner_all);
}

}  // namespace
}  // namespace tessaly::platform
