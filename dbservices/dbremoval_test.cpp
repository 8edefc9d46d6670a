// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of removing a DB from the catalogue file: entries other processes added stay,
// the right one of two equal entries goes, a DB being built is not removed, and a lock
// file that cannot be created is not taken for a build.
#include "dbservices/dbremoval.h"

#include <gtest/gtest.h>

#include "dbservices/indexworker.h"
#include "dbservices/testsupport/dbsupport.h"
#include "platform/filelock.h"

namespace tessaly {
namespace {

std::vector<std::string> namesIn(const Catalogue& catalogue) {
  std::vector<std::string> names;
  for (const DbRecord& record : catalogue) {
    names.push_back(record.name);
  }
  return names;
}

class DbRemovalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_.path() / "DeskLore");
    std::filesystem::create_directories(root_.path() / "tmp");
  }
  void writeEntries(Catalogue catalogue) {
    ASSERT_TRUE(writeCatalogue(catalogue, paths_.cataloguePath));
  }
  std::vector<std::string> namesOnDisk() const {
    return namesIn(readCatalogue(paths_.cataloguePath, paths_.tempFolder));
  }
  testing::ScratchFolder root_{"dbremoval"};
  FinderPaths paths_ = deriveFinderPaths(root_.path().string());
};

TEST_F(DbRemovalTest, EntriesAddedMeanwhileAreKept) {
  writeEntries({{"d", "a_mdx", "/a", ""}, {"d", "b_mdx", "/b", ""}});
  Catalogue window = readCatalogue(paths_.cataloguePath, paths_.tempFolder);
  // Another program adds a DB while the window shows its list.
  ASSERT_EQ(editCatalogue(paths_.cataloguePath, paths_.tempFolder,
                          [](Catalogue& catalogue) {
                            catalogue.push_back({"d", "c_mdx", "/c", ""});
                            return true;
                          }),
            CatalogueEditStatus::kWritten);
  DbRemoval removal = removeDbEntry(paths_, window[1], 1);
  EXPECT_EQ(removal.status, DbRemovalStatus::kRemoved);
  EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"a_mdx", "c_mdx"}));
  EXPECT_EQ(namesIn(removal.catalogue), namesOnDisk());

  DbRemoval again = removeDbEntry(paths_, window[1], 1);
  EXPECT_EQ(again.status, DbRemovalStatus::kNotFound);
  EXPECT_EQ(namesIn(again.catalogue), namesOnDisk());
}

TEST_F(DbRemovalTest, OfTwoEqualEntriesTheOneAtThePositionGoes) {
  writeEntries({{"first", "a_mdx", "/a", ""}, {"d", "b_mdx", "/b", ""}, {"second", "a_mdx", "/A", ""}});
  DbRemoval removal = removeDbEntry(paths_, {"", "a_mdx", "/a", ""}, 2);
  EXPECT_EQ(removal.status, DbRemovalStatus::kRemoved);
  Catalogue left = readCatalogue(paths_.cataloguePath, paths_.tempFolder);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].date, "first");
  EXPECT_EQ(left[1].name, "b_mdx");
}

TEST_F(DbRemovalTest, ADbBeingBuiltStays) {
  writeEntries({{"d", "a_mdx", "/a", ""}});
  std::optional<platform::FileLock> building = platform::FileLock::tryAcquire(
      buildLockPath(paths_.tempFolder, indexFolderOf("/a", "a_mdx")));
  ASSERT_TRUE(building.has_value());
  EXPECT_EQ(removeDbEntry(paths_, {"", "a_mdx", "/a", ""}, 0).status, DbRemovalStatus::kBuilding);
  EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"a_mdx"}));
}

TEST_F(DbRemovalTest, ALockFileThatCannotBeCreatedIsNotCalledABuild) {
  writeEntries({{"d", "a_mdx", "/a", ""}});
  // No temp folder: the build lock cannot exist, so no build can be running either.
  std::filesystem::remove_all(paths_.tempFolder);
  DbRemoval removal = removeDbEntry(paths_, {"", "a_mdx", "/a", ""}, 0);
  EXPECT_EQ(removal.status, DbRemovalStatus::kFailed);
  EXPECT_EQ(removal.notes.failure.rfind("cannot create the lock file " + paths_.tempFolder, 0), 0u)
      << removal.notes.failure;
  EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"a_mdx"}));
}

}  // namespace
}  // namespace tessaly
