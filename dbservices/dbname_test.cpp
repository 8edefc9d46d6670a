// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the DB name rules (Windows and POSIX) and the folder test.
#include "dbservices/dbname.h"

#include <gtest/gtest.h>

#include "dbservices/testsupport/dbsupport.h"
#include "platform/files.h"

namespace tessaly {
namespace {

struct NameCase {
  const char* folder;
  const char* name;
};

TEST(MakeDbName, WindowsRule) {
  const NameCase cases[] = {
      {"C:\\Docs\\Sub", "Docs_Sub_mdx"},
      {"C:\\Docs\\Sub\\Deep", "Sub_Deep_mdx"},
      {"C:\\Docs", "C_Docs_mdx"},
      {"C:\\", "C_mdx"},
      {"C:", "C_mdx"},
      {"\\\\srv\\share\\dir", "share_dir_mdx"},
      {"D:\\My Files\\Letters 2024", "My Files_Letters 2024_mdx"},
      {"C:\\Docs\\Sub\\", "Sub__mdx"},  // a trailing separator stays in the name
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(makeDbNameWindows(c.folder), c.name) << c.folder;
  }
}

TEST(MakeDbName, PosixRule) {
  const NameCase cases[] = {
      {"/home/ann/Docs/Sub", "Docs_Sub_mdx"},
      {"/home/ann/Docs/Sub/", "Docs_Sub_mdx"},
      {"/home/ann/Docs/Sub//", "Docs_Sub_mdx"},
      {"/home//ann", "home_ann_mdx"},
      {"/Docs", "Docs_mdx"},
      {"/", "root_mdx"},
      {"//", "root_mdx"},
      {"Docs/Sub", "Docs_Sub_mdx"},
      {"/srv/My Files", "srv_My Files_mdx"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(makeDbNamePosix(c.folder), c.name) << c.folder;
  }
  // This platform's rule, on a path written with this platform's separator.
  const std::string s(1, platform::pathSeparator());
  EXPECT_EQ(makeDbName(s + "home" + s + "ann" + s + "Docs" + s + "Sub"), "Docs_Sub_mdx");
}

TEST(IsDirectoryPath, FoldersOnlyAndDrivesWhereBackslashSeparates) {
  testing::ScratchFolder folder("isdir");
  testing::writeFile(folder.path() / "file.txt", "x");
  EXPECT_TRUE(isDirectoryPath(folder.path().string()));
  EXPECT_FALSE(isDirectoryPath(folder / "file.txt"));
  EXPECT_FALSE(isDirectoryPath(folder / "missing"));
  EXPECT_FALSE(isDirectoryPath(""));
  // A drive counts as a folder only where '\\' separates folders.
  EXPECT_EQ(isDirectoryPath("C:"), platform::pathSeparator() == '\\');
  EXPECT_TRUE(isDirectoryPath(std::string(1, platform::pathSeparator())));
}

}  // namespace
}  // namespace tessaly
