// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of scratch files: names of their own, exclusive creation, removal by the owner.
#include "platform/scratchfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "platform/testsupport/scratchfolder.h"

namespace tessaly::platform {
namespace {

namespace fs = std::filesystem;

// Exercises ScratchFile::create and the ownership rules on real files inside a ScratchFolder:
// naming, emptiness, removal, failure causes and concurrent use. Tests that check removal hold the
// owners in an inner block, so the destructors have run before the folder is examined. The final
// emptiness checks therefore also catch files left under names the test never recorded.
TEST(ScratchFile, EveryCreationGetsANewFileNamedAfterThePattern) {
  testing::ScratchFolder folder("scratchfile");
  struct Case {
    std::string pattern;
    std::string stem;       // what the file name starts with
    std::string extension;  // what it ends with
  };
  // create makes no parent folders, so the dotted folder must exist before its case runs.
  fs::create_directories(folder.path() / "my.folder");
  const Case cases[] = {
      {folder.file("tescv.html"), "tescv-", ".html"},
      {folder.file("test"), "test-", ""},
      // A dot in a folder name is no extension.
      {folder.file("my.folder/convert"), "convert-", ""},
  };
  for (const Case& c : cases) {
    std::string reason;
    std::optional<ScratchFile> first = ScratchFile::create(c.pattern, reason);
    std::optional<ScratchFile> second = ScratchFile::create(c.pattern, reason);
    ASSERT_TRUE(first && second) << c.pattern << ": " << reason;
    EXPECT_NE(first->path(), second->path());
    for (const ScratchFile* file : {&*first, &*second}) {
      const fs::path path(file->path());
      EXPECT_EQ(path.parent_path(), fs::path(c.pattern).parent_path()) << file->path();
      const std::string name = path.filename().string();
      // rfind with position 0 can match only at the start, which makes this a prefix test.
      EXPECT_EQ(name.rfind(c.stem, 0), 0u) << name;
      // Strictly greater, so something unique must stand between stem and extension: "tescv-" and
      // ".html" take 11 characters, and the name needs at least 12.
      EXPECT_GT(name.size(), c.stem.size() + c.extension.size()) << name;
      EXPECT_EQ(name.substr(name.size() - c.extension.size()), c.extension) << name;
      EXPECT_TRUE(fs::is_regular_file(path)) << name;
      EXPECT_EQ(fs::file_size(path), 0u) << name;
    }
    EXPECT_FALSE(fs::exists(c.pattern)) << "the pattern itself is never used";
  }
}

TEST(ScratchFile, TheOwnerRemovesTheFileWhateverItHolds) {
  testing::ScratchFolder folder("scratchfile");
  std::string reason;
  std::string path;
  std::string movedPath;
  {
    std::optional<ScratchFile> file = ScratchFile::create(folder.file("out.html"), reason);
    ASSERT_TRUE(file) << reason;
    path = file->path();
    // A converter replaces the file with its output.
    fs::remove(path);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // owner goes.
    std::ofstream(path) << "<p>converted</p>";
    std::optional<ScratchFile> other = ScratchFile::create(folder.file("out.html"), reason);
    ASSERT_TRUE(other) << reason;
    movedPath = other->path();
    ScratchFile taken(std::move(*other));
    EXPECT_EQ(taken.path(), movedPath);
    // The optional still holds an object after the move; its empty path is what keeps its
    // destructor from deleting the file.
    EXPECT_EQ(other->path(), "");
    other.reset();  // the moved-from owner deletes nothing
    EXPECT_TRUE(fs::exists(movedPath));
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(movedPath));
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(ScratchFile, NoFileGivesNoneWithTheCause) {
  testing::ScratchFolder folder("scratchfile");
  // The two patterns fail at different points: the missing folder when the file is opened, the
  // empty pattern before any name is tried.
  const std::string patterns[] = {folder.file("missing/tescv.html"), ""};
  for (const std::string& pattern : patterns) {
    std::string reason;
    EXPECT_FALSE(ScratchFile::create(pattern, reason)) << pattern;
    EXPECT_NE(reason, "") << pattern;
  }
}

TEST(ScratchFile, ConcurrentCreationsNeverShareAFile) {
  testing::ScratchFolder folder("scratchfile");
  constexpr int kThreads = 8;
  constexpr int kPerThread = 50;
  std::vector<std::vector<std::string>> paths(kThreads);
  {
    // Sized before the threads start, so each writes only its own slots without a lock: thread 2
    // at i = 5 fills slot 105. The owners also stay alive here, so no name is freed while others
    // are being created.
    std::vector<std::optional<ScratchFile>> files(kThreads * kPerThread);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kPerThread; ++i) {
          std::string reason;
          files[t * kPerThread + i] = ScratchFile::create(folder.file("tescnv.html"), reason);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<std::string> distinct;
    for (const auto& file : files) {
      ASSERT_TRUE(file);
      distinct.insert(file->path());
    }
    EXPECT_EQ(distinct.size(), files.size());
  }
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace tessaly::platform
