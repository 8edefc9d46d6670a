// Tests of the finder's start-up: derived paths, modes, the date form and the first
// catalogue look-up.
#include "finder/startup.h"

#include <gtest/gtest.h>

#include "finder/testsupport.h"

namespace tessaly {
namespace {

using testing::ScratchFolder;

// Checks how the finder derives its starting state from a root folder, a document argument and the
// catalogue file. Paths and dates are tested as plain string functions. The start-up tests build a
// small folder tree under a scratch root, write a catalogue into it and then start the finder; the
// catalogue must be written first, since the returned state already holds its entries.
TEST(DeriveFinderPaths, FromRootAndFromEmptyRoot) {
  FinderPaths paths = deriveFinderPaths("/opt/tessaly");
  EXPECT_EQ(paths.programFolder, "/opt/tessaly/DeskLore");
  EXPECT_EQ(paths.tempFolder, "/opt/tessaly/tmp");
  EXPECT_EQ(paths.cataloguePath, "/opt/tessaly/DeskLore/dbdescription.xml");
  EXPECT_EQ(paths.documentListPath, "/opt/tessaly/tmp/TesAPICmd.xml");
  FinderPaths empty = deriveFinderPaths("");
  EXPECT_EQ(empty.tempFolder, "/tmp");
  EXPECT_EQ(empty.cataloguePath, "/DeskLore/dbdescription.xml");
}

TEST(FormatCatalogueDate, DayMonthFixedCenturyAndTime) {
  EXPECT_EQ(formatCatalogueDate({2026, 3, 7, 9, 5, 1}), "07.03.2026 09:05:01");
  // The century is always 20 and only the year's last two digits are used, so 2105 comes out as
  // 2005.
  EXPECT_EQ(formatCatalogueDate({2105, 12, 31, 23, 59, 59}), "31.12.2005 23:59:59");
}

class StartFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_.path() / "DeskLore");
    std::filesystem::create_directories(root_.path() / "docs" / "Sub");
    testing::writeFile(root_.path() / "docs" / "a.txt", "x");
    folder_ = (root_.path() / "docs" / "Sub").string();
  }
  void writeCatalogueEntries(Catalogue catalogue) {
    // The file goes to the path derived from the same root that start() passes on; SetUp has made
    // its folder.
    ASSERT_TRUE(writeCatalogue(catalogue, deriveFinderPaths(root_.path().string()).cataloguePath));
  }
  FinderState start(const std::string& document) {
    return startFinder(FinderCommandLine{true, document, root_.path().string()},
                       "01.01.2026 00:00:00");
  }
  ScratchFolder root_{"startup"};
  std::string folder_;
};

TEST_F(StartFinderTest, NewFolderInIndexModeIsAddedInMemoryOnly) {
  writeCatalogueEntries({{"d", "x_mdx", "/elsewhere", ""}});
  FinderState state = start(folder_);
  EXPECT_EQ(state.mode, FinderMode::kIndex);
  // The name joins the folder's last two parts and a suffix: docs, Sub and _mdx.
  EXPECT_EQ(state.selectedDbName, "docs_Sub_mdx");
  EXPECT_EQ(state.buildFolder, folder_);
  EXPECT_EQ(state.searchFolder, folder_);
  ASSERT_EQ(state.catalogue.size(), 2u);
  EXPECT_EQ(state.currentDbIndex, 1u);
  EXPECT_EQ(state.catalogue[1].name, "docs_Sub_mdx");
  EXPECT_EQ(state.catalogue[1].link, folder_);
  EXPECT_EQ(state.catalogue[1].date, "01.01.2026 00:00:00");
  EXPECT_EQ(state.catalogue[1].htmlresult, "");
  // Reading the file again still gives the one entry written above; the new DB is in
  // state.catalogue alone.
  EXPECT_EQ(readCatalogue(state.paths.cataloguePath, state.paths.tempFolder).size(), 1u);
}

TEST_F(StartFinderTest, KnownFolderInOtherCaseIsFoundNotAddedAndTheLaterWins) {
  std::string upper = folder_;
  // toupper is undefined for negative values, which a plain char above 127 can have, hence the
  // inner cast.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  writeCatalogueEntries({{"d1", "docs_Sub_mdx", upper, ""},
                         {"d2", "other_mdx", "/other", ""},
                         {"d3", "docs_Sub_mdx", folder_, ""}});
  FinderState state = start(folder_);
  EXPECT_EQ(state.catalogue.size(), 3u);
  // Entries 0 and 2 name the same folder apart from case, and the later position is expected.
  EXPECT_EQ(state.currentDbIndex, 2u);
}

TEST_F(StartFinderTest, FindModeNeverAddsAndSelectsTheFirstEntry) {
  writeCatalogueEntries({{"d1", "a_mdx", "/a", ""}, {"d2", "b_mdx", "/b", ""}});
  FinderState state = start((root_.path() / "docs" / "a.txt").string());
  EXPECT_EQ(state.mode, FinderMode::kFind);
  EXPECT_EQ(state.catalogue.size(), 2u);
  EXPECT_EQ(state.currentDbIndex, 0u);
  // Position 0 is current although no DB name is selected, so the index alone does not tell of a
  // selection.
  EXPECT_EQ(state.selectedDbName, "");

  FinderState missing = start((root_.path() / "nothing.doc").string());  // counts as a document
  EXPECT_EQ(missing.mode, FinderMode::kFind);
}

TEST_F(StartFinderTest, NoDocumentMeansEmptyCatalogue) {
  writeCatalogueEntries({{"d1", "a_mdx", "/a", ""}});
  FinderState state = startFinder(FinderCommandLine{false, "", root_.path().string()}, "now");
  EXPECT_EQ(state.mode, FinderMode::kIndex);
  // The file does hold an entry; without a document the state's catalogue stays empty, while the
  // paths are still derived.
  EXPECT_TRUE(state.catalogue.empty());
  EXPECT_EQ(state.paths.tempFolder, (root_.path() / "tmp").string());
}

}  // namespace
}  // namespace tessaly
