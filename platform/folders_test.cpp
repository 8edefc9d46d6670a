// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of folder enumeration and the wildcard match the folder walk relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/testsupport/scratchfolder.h"

namespace fs = std::filesystem;
using namespace tessaly::platform;

TEST(MatchesWildcard, CasesOfTheDocumentPatterns) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"Notes.TXT", "*.txt", true},
      {"a.txt", "*.TXT", true},
      {"page.html", "*.htm", true},   // the short name PAGE~1.HTM
      {"page.HTML", "*.htm", true},
      {"page.htm", "*.htm", true},
      {"page.ht", "*.htm", false},
      {"x.hpp", "*.h", false},        // a short extension keeps "HPP", not "H"
      {"x.hpp", "*.hpp", true},
      {"x.h", "*.hpp", false},
      {"c.cpp", "*.c", false},
      {"a.b.c", "*.c", true},
      {"report.docx", "*.doc", true},  // as Windows does through REPORT~1.DOC
      {"a.htm.bak", "*.htm", false},
      {"htm", "*.htm", false},
      {".htm", "*.htm", true},
      {"noextension", "*.*", true},
      {"anything", "*", true},
      {"a.txt", "?.txt", true},
      {"ab.txt", "?.txt", false},
      {"", "*.txt", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

TEST(ListFolder, FlagsFoldersFilesAndLinksAndSkipsDotEntries) {
  std::random_device random;
  fs::path root = fs::temp_directory_path() / ("tessaly_folders_" + std::to_string(random()));
  fs::remove_all(root);
  fs::create_directories(root / "sub");
  std::ofstream(root / "file.txt") << "x";
  if (!tessaly::testing::makeSymlink(root / "sub", root / "loop") ||
      !tessaly::testing::makeSymlink(root / "file.txt", root / "alias.txt") ||
      !tessaly::testing::makeSymlink(root / "missing", root / "broken.txt")) {
    fs::remove_all(root);
    GTEST_SKIP() << "this file system makes no symbolic links";
  }

  auto entries = listFolder(root.string());
  ASSERT_TRUE(entries.has_value());
  std::sort(entries->begin(), entries->end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  ASSERT_EQ(entries->size(), 5u);
  struct Expected {
    const char* name;
    bool isFolder;
    bool isRegularFile;
  };
  const Expected expected[] = {{"alias.txt", false, true},
                               {"broken.txt", false, false},
                               {"file.txt", false, true},
                               {"loop", false, false},
                               {"sub", true, false}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ((*entries)[i].name, expected[i].name);
    EXPECT_EQ((*entries)[i].isFolder, expected[i].isFolder) << expected[i].name;
    EXPECT_EQ((*entries)[i].isRegularFile, expected[i].isRegularFile) << expected[i].name;
  }
  EXPECT_FALSE(listFolder((root / "nothing").string()).has_value());
  fs::remove_all(root);
}

// The identity that incremental builds key on: a change of content that keeps the
// length must still show through the modification time, as the file system keeps it.
TEST(FileIdentity, TellsLengthAndModificationTimeAndRefusesFolders) {
  tessaly::testing::ScratchFolder folder("identity");
  const std::string file = folder.write("a.txt", "12345");
  const auto base = fs::last_write_time(file) - std::chrono::hours(1);
  fs::last_write_time(file, base);
  const auto setBefore = fs::last_write_time(file);
  const std::optional<FileIdentity> before = fileIdentity(file);
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(before->size, 5u);

  // 2.3 s later; the library sets whole seconds on some platforms, so the expected
  // difference is the one the file system reports.
  fs::last_write_time(file, base + std::chrono::milliseconds(2300));
  const auto setAfter = fs::last_write_time(file);
  const std::optional<FileIdentity> after = fileIdentity(file);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->size, 5u);
  const auto expected =
      std::chrono::duration_cast<std::chrono::nanoseconds>(setAfter - setBefore).count();
  EXPECT_GE(expected, 2000000000);
  EXPECT_EQ(after->modifiedNs - before->modifiedNs, expected);

  EXPECT_FALSE(fileIdentity(folder.path().string()).has_value());
  EXPECT_FALSE(fileIdentity(folder.file("missing.txt")).has_value());
}
