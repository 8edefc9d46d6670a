// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the path text helpers: folder part and join, written with this platform's
// separator so they hold on every platform.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include "platform/files.h"

namespace tessaly::platform {
namespace {

TEST(JoinPath, DoesNotDoubleTheSeparator) {
  const std::string s(1, platform::pathSeparator());
  EXPECT_EQ(joinPath(s + "home" + s + "ann", "a.txt"), s + "home" + s + "ann" + s + "a.txt");
  EXPECT_EQ(joinPath(s, "tmp"), s + "tmp");
  EXPECT_EQ(joinPath("", "tmp"), s + "tmp");
  EXPECT_EQ(joinPath(s + "home" + s + "ann" + s, "a"), s + "home" + s + "ann" + s + "a");
}

TEST(FolderOf, KeepsEverythingUpToTheLastSeparator) {
  const std::string s(1, pathSeparator());
  struct Case {
    std::string path;
    std::string folder;
  };
  const Case cases[] = {
      {s + "opt" + s + "tessaly" + s + "bin" + s + "tessaly", s + "opt" + s + "tessaly" + s + "bin" + s},
      {s + "opt" + s + "tessaly" + s, s + "opt" + s + "tessaly" + s},  // a folder stays itself
      {s + "x", s},                                                  // the root keeps its separator
      {"tessaly", ""},                                               // no separator: no folder
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
  }
}

TEST(FolderOf, SplitsOnlyAtTheSeparatorsOfThisPlatform) {
  // A backslash is a separator on Windows and an ordinary name character elsewhere.
  const std::string path = "dir/a\\b";
  EXPECT_EQ(folderOf(path), isPathSeparator('\\') ? "dir/a\\" : "dir/");
}

}  // namespace
}  // namespace tessaly::platform
