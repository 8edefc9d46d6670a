// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the finder's start-up: derived paths, modes, the date form and the first
// catalogue look-up.
#include "dbservices/startup.h"

#include <gtest/gtest.h>

#include "dbservices/testsupport/dbsupport.h"
#include "platform/files.h"

namespace tessaly {
namespace {

using testing::ScratchFolder;

// An empty root still yields a leading separator, so the paths hang below the file system root
// instead of becoming relative to the working folder.
TEST(DeriveFinderPaths, FromRootAndFromEmptyRoot) {
  // Paths are joined with this platform's separator.
  const std::string s(1, platform::pathSeparator());
  FinderPaths paths = deriveFinderPaths("/opt/tessaly");
  EXPECT_EQ(paths.programFolder, "/opt/tessaly" + s + "DeskLore");
  EXPECT_EQ(paths.tempFolder, "/opt/tessaly" + s + "tmp");
  EXPECT_EQ(paths.cataloguePath, "/opt/tessaly" + s + "DeskLore" + s + "dbdescription.xml");
  FinderPaths empty = deriveFinderPaths("");
  EXPECT_EQ(empty.tempFolder, s + "tmp");
  EXPECT_EQ(empty.cataloguePath, s + "DeskLore" + s + "dbdescription.xml");
}

TEST(FormatCatalogueDate, DayMonthFixedCenturyAndTime) {
  EXPECT_EQ(formatCatalogueDate({2026, 3, 7, 9, 5, 1}), "07.03.2026 09:05:01");
  // Only year % 100 is printed, after a literal "20": 2105 gives 05 and so "2005", which pins the
  // fixed century.
  EXPECT_EQ(formatCatalogueDate({2105, 12, 31, 23, 59, 59}), "31.12.2005 23:59:59");
}

// Gives each test a scratch install root of its own. The catalogue is written where
// deriveFinderPaths puts it, while startFinder looks where finderPathsFor points, so the tests
// hold only while the storage probe keeps catalogue and temp folder inside the root.
class StartFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_.path() / "DeskLore");
    std::filesystem::create_directories(root_.path() / "docs" / "Sub");
    testing::writeFile(root_.path() / "docs" / "a.txt", "x");
    folder_ = (root_.path() / "docs" / "Sub").string();
  }
  // A failed ASSERT_TRUE leaves only this helper: the calling test runs on, marked as failed.
  void writeCatalogueEntries(Catalogue catalogue) {
    ASSERT_TRUE(writeCatalogue(catalogue, deriveFinderPaths(root_.path().string()).cataloguePath));
  }
  // Runs start-up with a document given and a fixed time, so that the date of a newly added entry
  // can be compared exactly.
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
  EXPECT_EQ(state.selectedDbName, "docs_Sub_mdx");
  EXPECT_EQ(state.buildFolder, folder_);
  EXPECT_EQ(state.searchFolder, folder_);
  // An ASSERT, since the checks below index entry 1 and must not run on a shorter list.
  ASSERT_EQ(state.catalogue.size(), 2u);
  EXPECT_EQ(state.currentDbIndex, 1u);
  EXPECT_EQ(state.catalogue[1].name, "docs_Sub_mdx");
  EXPECT_EQ(state.catalogue[1].link, folder_);
  EXPECT_EQ(state.catalogue[1].date, "01.01.2026 00:00:00");
  EXPECT_EQ(state.catalogue[1].htmlresult, "");
  // Reads the file again: it still holds the one entry written above, as startFinder appends only
  // to its own copy.
  EXPECT_EQ(readCatalogue(state.paths.cataloguePath, state.paths.tempFolder).size(), 1u);
}

TEST_F(StartFinderTest, KnownFolderInOtherCaseIsFoundNotAddedAndTheLaterWins) {
  std::string upper = folder_;
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  writeCatalogueEntries({{"d1", "docs_Sub_mdx", upper, ""},
                         {"d2", "other_mdx", "/other", ""},
                         {"d3", "docs_Sub_mdx", folder_, ""}});
  FinderState state = start(folder_);
  EXPECT_EQ(state.catalogue.size(), 3u);
  // Entries 0 and 2 both match the folder when case is ignored; the later one is taken, and any
  // match keeps a new entry from being appended.
  EXPECT_EQ(state.currentDbIndex, 2u);
}

TEST_F(StartFinderTest, FindModeNeverAddsAndSelectsTheFirstEntry) {
  writeCatalogueEntries({{"d1", "a_mdx", "/a", ""}, {"d2", "b_mdx", "/b", ""}});
  FinderState state = start((root_.path() / "docs" / "a.txt").string());
  EXPECT_EQ(state.mode, FinderMode::kFind);
  EXPECT_EQ(state.catalogue.size(), 2u);
  // Neither "/a" nor "/b" equals or holds the document, so no match is found and the index keeps
  // its default of 0.
  EXPECT_EQ(state.currentDbIndex, 0u);
  EXPECT_EQ(state.selectedDbName, "");

  // The path does not exist, so it is no directory, and whatever is no directory is handled in
  // find mode.
  FinderState missing = start((root_.path() / "nothing.doc").string());  // counts as a document
  EXPECT_EQ(missing.mode, FinderMode::kFind);
}

TEST_F(StartFinderTest, FindModeSelectsTheDeepestDbFolderHoldingTheDocument) {
  // Entries 2 and 4 name the same folder, one with a trailing slash and one in capitals. The slash
  // must not make entry 2 count as deeper (14 characters against 13), or the last-of-equals rule
  // would fail.
  writeCatalogueEntries({{"d0", "other_mdx", "/other", ""},
                         {"d1", "docs_mdx", "/srv/docs", ""},
                         {"d2", "sub_mdx", "/srv/docs/sub/", ""},
                         {"d3", "subtwo_mdx", "/srv/docs/sub2", ""},
                         {"d4", "again_mdx", "/SRV/DOCS/SUB", ""}});
  struct Case {
    const char* document;
    std::size_t selected;
  };
  const Case cases[] = {
      {"/srv/docs/a.txt", 1},            // its own folder
      {"/srv/docs/deep/er/a.txt", 1},    // any depth below
      {"/srv/docs/sub/a.txt", 4},        // the deepest; of equal ones the last, any case
      {"/srv/docs/sub2/x/a.txt", 3},     // "sub" is not a folder of "sub2"
      {"/srv/docs/subx.txt", 1},         // nor of a file beside it
      {"/srv/docsfile.txt", 0},          // outside every DB: the first entry, as before
      {"/elsewhere/a.txt", 0},
  };
  for (const Case& c : cases) {
    FinderState state = start(c.document);
    EXPECT_EQ(state.mode, FinderMode::kFind);
    EXPECT_EQ(state.currentDbIndex, c.selected) << c.document;
    EXPECT_EQ(state.catalogue.size(), 5u);
  }
}

TEST_F(StartFinderTest, DamagedCatalogueIsReportedWithWhatCouldBeRead) {
  FinderPaths paths = deriveFinderPaths(root_.path().string());
  writeCatalogueEntries({{"d1", "a_mdx", "/a", ""}, {"d2", "b_mdx", "/b", ""}});
  std::string text = testing::readFile(paths.cataloguePath);
  // Cuts the text before the last closing record tag, so the second record keeps its fields but
  // loses its end, and the list its closing tag.
  testing::writeFile(paths.cataloguePath, text.substr(0, text.rfind("</db>")));
  FinderState state = start("/b/x.txt");
  EXPECT_EQ(state.catalogueDamage, CatalogueDamage::kCutShort);
  EXPECT_EQ(state.catalogueEntriesRead, 2u);
  // Selecting entry 1 for "/b/x.txt" shows that the link of the cut record was recovered too, not
  // just counted.
  EXPECT_EQ(state.currentDbIndex, 1u);
  writeCatalogueEntries({{"d1", "a_mdx", "/a", ""}});
  // Every start reads the file afresh, so a catalogue written whole again reports no damage.
  EXPECT_EQ(start("/a/x.txt").catalogueDamage, CatalogueDamage::kNone);
}

// Started from the menu: the known DBs are read for the window to show, but no folder
// is added and none is chosen to build.
TEST_F(StartFinderTest, NoDocumentReadsTheCatalogueAndAddsNothing) {
  writeCatalogueEntries({{"d1", "a_mdx", "/a", ""}, {"d2", "b_mdx", "/b", ""}});
  // With the first value false, startFinder returns right after reading the catalogue, before any
  // look at the document path, which leaves the folders and the DB name empty.
  FinderState state = startFinder(FinderCommandLine{false, "", root_.path().string()}, "now");
  EXPECT_EQ(state.mode, FinderMode::kIndex);
  ASSERT_EQ(state.catalogue.size(), 2u);
  EXPECT_EQ(state.catalogue[1].link, "/b");
  EXPECT_TRUE(state.documentPath.empty());
  EXPECT_TRUE(state.buildFolder.empty());
  EXPECT_TRUE(state.selectedDbName.empty());
  EXPECT_EQ(state.paths.tempFolder, (root_.path() / "tmp").string());
}

}  // namespace
}  // namespace tessaly
