// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the file writer: the real one's modes and reasons, and whole-file
// replacement failing at every step through the failing test writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/atomicfile.h"
#include "platform/files.h"
#include "platform/testsupport/faultyfilewriter.h"
#include "platform/testsupport/scratchfolder.h"

namespace fs = std::filesystem;
using namespace tessaly::platform;

namespace {

// Runs the platform's writer against real files and real failures, then drives replaceFile and
// writeWholeFile through a FaultyFileWriter whose plan picks the step that fails. The tests work
// in scratch folders and judge the outcome by what is on the disk afterwards, through readAll and
// entriesIn, as well as by the returned status. Cases that share a check sit in tables, and their
// messages name the case that broke.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // Streaming an empty file sets the fail bit on `text`, yet str() still gives "". A missing file
  // reads as "" too, so this helper alone cannot tell the two apart.
  text << in.rdbuf();
  return text.str();
}

std::size_t entriesIn(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(FileWriter, ModesKeepOrReplaceContentAndCountTheSize) {
  tessaly::testing::ScratchFolder folder("filewriter");
  const std::string path = (folder.path() / "f.bin").string();
  FileWriter& writer = defaultFileWriter();
  std::unique_ptr<WritableFile> file;
  // ASSERT rather than EXPECT, because the test uses `file` right after and must stop if the open
  // gave none.
  ASSERT_TRUE(writer.open(path, OpenMode::kTruncate, file).ok());
  const std::string big(100000, 'x');  // larger than the buffer: goes out in pieces
  ASSERT_TRUE(file->append("ab").ok());
  ASSERT_TRUE(file->append(big).ok());
  // 2 + 100000 bytes: size() has to count them before close, whether they are still buffered or
  // already written.
  EXPECT_EQ(file->size(), 100002u);
  ASSERT_TRUE(file->close().ok());
  ASSERT_TRUE(writer.open(path, OpenMode::kAppend, file).ok());
  // A file opened for appending starts its count at the existing length, not at 0, so size() stays
  // the offset of the next byte.
  EXPECT_EQ(file->size(), 100002u);
  ASSERT_TRUE(file->append("c").ok());
  ASSERT_TRUE(file->sync().ok());
  ASSERT_TRUE(file->close().ok());
  EXPECT_EQ(readAll(path), "ab" + big + "c");

  FileStatus exists = writer.open(path, OpenMode::kExclusive, file);
  EXPECT_TRUE(writer.isAlreadyExists(exists));
  // The content was kept up to here; opening with kTruncate and closing without an append must
  // leave an empty file.
  ASSERT_TRUE(writer.open(path, OpenMode::kTruncate, file).ok());
  ASSERT_TRUE(file->close().ok());
  EXPECT_EQ(readAll(path), "");
}

TEST(FileWriter, RealFailuresNameTheirCause) {
  tessaly::testing::ScratchFolder folder("filewriter");
  std::ofstream(folder.path() / "plain") << "x";
  struct Case {
    std::string path;
    FileError expected;
  };
  // Each path breaks a different rule: one name of 300 characters, a folder that is missing, and a
  // regular file used as a folder.
  const Case cases[] = {
      {(folder.path() / std::string(300, 'n')).string(), FileError::kNameTooLong},
      {(folder.path() / "none" / "f").string(), FileError::kNotFound},
      {(folder.path() / "plain" / "f").string(), FileError::kNotAFolder},
  };
  for (const Case& c : cases) {
    std::unique_ptr<WritableFile> file;
    FileStatus opened = defaultFileWriter().open(c.path, OpenMode::kTruncate, file);
    EXPECT_EQ(opened.error, c.expected) << c.path;
    EXPECT_EQ(opened.path, c.path);
    // Creating a folder at the same path must give the same reason as opening a file there.
    EXPECT_EQ(defaultFileWriter().createFolder(c.path).error, c.expected) << c.path;
  }
  // An existing folder counts as created, but an existing file of that name does not, so "plain"
  // fails while the scratch folder itself succeeds.
  EXPECT_EQ(defaultFileWriter().createFolder((folder.path() / "plain").string()).error,
            FileError::kNotAFolder);
  EXPECT_TRUE(defaultFileWriter().createFolder(folder.path().string()).ok());
  EXPECT_EQ(describeFileStatus(FileStatus::failure(FileError::kNoSpace, "/a/b.idx")),
            "disk full: /a/b.idx");
}

// The index build reports each skipped document with this reason; on Windows the C
// run-time's errno cannot tell a too-long path from a missing file.
TEST(ProbeReadable, NamesWhyAFileCannotBeRead) {
  tessaly::testing::ScratchFolder folder("readprobe");
  std::ofstream(folder.path() / "plain") << "x";
  const struct {
    std::string path;
    FileError expected;
  } cases[] = {
      {folder.file("plain"), FileError::kNone},
      {folder.file("missing"), FileError::kNotFound},
      {(folder.path() / "none" / "f").string(), FileError::kNotFound},
      {folder.file(std::string(300, 'n')), FileError::kNameTooLong},
      {folder.file(std::string(5000, 'p') + ".txt"), FileError::kNameTooLong},
  };
  for (const auto& c : cases) {
    // The message is cut to 80 characters because one of the paths holds a name of more than 5000.
    EXPECT_EQ(probeReadable(c.path), c.expected) << c.path.substr(0, 80);
  }
}

TEST(FileWriter, AFailedReplacementKeepsTheOldFileAndNamesTheCause) {
  struct Case {
    const char* what;
    FaultyFileWriter::Plan plan;
  };
  FaultyFileWriter::Plan atByte;
  // Byte 5000 lies inside the 20000 bytes written below, so this case fails partway through the
  // content.
  atByte.failAtByte = 5000;
  FaultyFileWriter::Plan atSync;
  atSync.failAtSync = 0;
  atSync.error = FileError::kPermissionDenied;
  FaultyFileWriter::Plan atClose;
  atClose.failAtClose = 0;
  FaultyFileWriter::Plan atRename;
  atRename.failAtRename = 0;
  atRename.error = FileError::kNameTooLong;
  FaultyFileWriter::Plan atOpen;
  atOpen.failAtOpen = 0;
  atOpen.error = FileError::kPermissionDenied;
  const Case cases[] = {{"byte", atByte},
                        {"sync", atSync},
                        {"close", atClose},
                        {"rename", atRename},
                        {"open", atOpen}};
  // A new folder and writer for each case, so that neither leftover files nor a used-up plan carry
  // over to the next one.
  for (const Case& c : cases) {
    tessaly::testing::ScratchFolder folder("filewriter");
    const fs::path target = folder.path() / "dbdescription.xml";
    std::ofstream(target) << "old";
    FaultyFileWriter writer(c.plan);
    FileStatus status = replaceFile(writer, target.string(), std::string(20000, 'n'));
    EXPECT_EQ(status.error, c.plan.error) << c.what;
    // Shows that the planned failure took place, so the case does not pass on an error from
    // elsewhere.
    EXPECT_TRUE(writer.failed()) << c.what;
    EXPECT_EQ(readAll(target), "old") << c.what;
    // The one entry is the target itself.
    EXPECT_EQ(entriesIn(folder.path()), 1u) << c.what;  // no temporary file stays
  }
  // Without a planned failure the same call goes through.
  tessaly::testing::ScratchFolder folder("filewriter");
  FaultyFileWriter writer(FaultyFileWriter::Plan{});
  ASSERT_TRUE(replaceFile(writer, (folder.path() / "x").string(), "new").ok());
  EXPECT_EQ(readAll(folder.path() / "x"), "new");
  EXPECT_EQ(writer.bytesWritten(), 3u);
}

TEST(FileWriter, WholeFileWriteRemovesACutFile) {
  tessaly::testing::ScratchFolder folder("filewriter");
  FaultyFileWriter::Plan plan;
  // The write stops at byte 10 of 50. The plan sets no error of its own, so the kNoSpace expected
  // below is the plan's default.
  plan.failAtByte = 10;
  FaultyFileWriter writer(plan);
  const fs::path path = folder.path() / "out.html";
  EXPECT_EQ(writeWholeFile(writer, path.string(), std::string(50, 'x')).error,
            FileError::kNoSpace);
  // Unlike replaceFile, writeWholeFile writes to the final path directly, so after a failure
  // nothing may remain there.
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
