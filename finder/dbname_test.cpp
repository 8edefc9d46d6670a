// Tests of the DB name rules (Windows and POSIX) and the folder test.
#include "finder/dbname.h"

#include <gtest/gtest.h>

#include "finder/testsupport.h"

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
  EXPECT_EQ(makeDbName("/home/ann/Docs/Sub"), "Docs_Sub_mdx");  // this platform's rule
}

TEST(IsDirectoryPath, FoldersOnlyAndNoDriveRuleHere) {
  testing::ScratchFolder folder("isdir");
  testing::writeFile(folder.path() / "file.txt", "x");
  EXPECT_TRUE(isDirectoryPath(folder.path().string()));
  EXPECT_FALSE(isDirectoryPath(folder / "file.txt"));
  EXPECT_FALSE(isDirectoryPath(folder / "missing"));
  EXPECT_FALSE(isDirectoryPath(""));
  EXPECT_FALSE(isDirectoryPath("C:"));  // no drives where '/' separates folders
  EXPECT_TRUE(isDirectoryPath("/"));
}

}  // namespace
}  // namespace tessaly
