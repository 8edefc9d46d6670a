// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of Index::build: the committed files are buildIndex's bytes, a rebuild takes over
// unchanged records, progress runs in list order, every failure and a cancel keep the
// old index whole, and the commit lock covers the moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/testsupport/faultyfilewriter.h"
#include "retrieval/index.h"
#include "retrieval/indexcommit.h"
#include "retrieval/testsupport/indexsupport.h"
#include "textextract/testsupport/stubconverter.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::IndexScratch;
using testing::readBytes;

const std::string kDocs = TESSALY_SOURCE_DIR "/retrieval/testdata/index/";

// Every build file of the index at base (index files and stamp), joined.
std::string buildFiles(const std::string& base) {
  std::string all;
  for (const char* extension : kBuildFileExtensions) {
    all += std::string(extension) + ":" + readBytes(base + extension) + "|";
  }
  return all;
}

// Names of the staging files and the commit marker found beside the index at base.
std::vector<std::string> leftovers(const std::string& base) {
  std::vector<std::string> found;
  const fs::path folder = fs::path(base).parent_path();
  const std::string name = fs::path(base).filename().string();
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (isStagingFileName(entry.path().filename().string(), name)) {
      found.push_back(entry.path().filename().string());
    }
  }
  return found;
}

// A writer that tells a test about every move before it passes it on.
class ObservedWriter final : public platform::FileWriter {
 public:
  explicit ObservedWriter(std::function<void(const std::string& to)> onRename)
      : onRename_(std::move(onRename)) {}
  platform::FileStatus open(const std::string& path, platform::OpenMode mode,
                            std::unique_ptr<platform::WritableFile>& file) override {
    return base().open(path, mode, file);
  }
  platform::FileStatus rename(const std::string& from, const std::string& to) override {
    onRename_(to);
    return base().rename(from, to);
  }
  platform::FileStatus remove(const std::string& path) override { return base().remove(path); }
  platform::FileStatus createFolder(const std::string& path) override {
    return base().createFolder(path);
  }
  bool isAlreadyExists(const platform::FileStatus& status) const override {
    return base().isAlreadyExists(status);
  }

 private:
  static platform::FileWriter& base() { return platform::defaultFileWriter(); }
  std::function<void(const std::string&)> onRename_;
};

// A DB "db/db" in a scratch folder that also holds the program folder with a stand-in
// PDF converter, and a list of documents of every kind: texts, a converted one, a
// picture, a missing file and one without letter pairs.
class IndexBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(scratch_.path() / "db");
    testing::installStubConverter(scratch_.folder(), "tescvpdf", {"copy"});
    const std::string pdf = scratch_.write(
        "bericht.pdf", "<p>Der Bericht nennt die Zahlen. Das Jahr war gut und lang.</p>");
    // Older than the build by far: a document changed right before a build is read
    // anew by the next one.
    fs::last_write_time(pdf, fs::file_time_type::clock::now() - std::chrono::hours(1));
    for (const std::string& link :
         {kDocs + "garten.txt", pdf, kDocs + "picture.gif", kDocs + "travel.txt",
          kDocs + "missing.txt", kDocs + "brot.txt", kDocs + "nopairs.txt"}) {
      documents_.push_back({"", "", link, scratch_.file(fs::path(link).stem().string() + ".html")});
    }
  }

  Index index() const { return Index(base(), IndexOptions{scratch_.folder(), 0}); }
  std::string base() const { return scratch_.file("db/db"); }

  IndexScratch scratch_;
  DocumentList documents_;
};

TEST_F(IndexBuildTest, CommitsTheFilesBuildIndexWritesAndRebuildsFromUnchangedRecords) {
  BuildIndexReport direct;
  buildIndex(scratch_.folder(), scratch_.file("direct"), documents_, direct);
  // A killed build's staged files must not end up in the new index.
  std::ofstream(stagingBase(base()) + ".idx", std::ios::binary) << "left by a killed build";

  for (bool rebuild : {false, true}) {
    SCOPED_TRACE(rebuild ? "rebuild" : "first build");
    Index db = index();
    BuildIndexReport report;
    const Status status = db.build(documents_, BuildOptions{}, report);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(report.recordsWritten, direct.recordsWritten);
    EXPECT_EQ(report.recordsReused, rebuild ? direct.recordsWritten : 0);
    EXPECT_EQ(report.skipped.size(), direct.skipped.size());
    EXPECT_EQ(report.fullBuildReason, "");  // nothing to reuse is no reason
    for (const char* extension : kIndexFileExtensions) {
      EXPECT_TRUE(readBytes(base() + extension) == readBytes(scratch_.file("direct") + extension))
          << "index file '" << extension << "'";
    }
    EXPECT_FALSE(readBytes(base() + kStampExtension).empty());
    EXPECT_EQ(leftovers(base()), std::vector<std::string>{});
  }

  BuildOptions full;
  full.fullBuild = true;
  full.workers = 3;
  BuildIndexReport report;
  Index db = index();
  ASSERT_TRUE(db.build(documents_, full, report).ok());
  EXPECT_EQ(report.recordsReused, 0);
  EXPECT_EQ(report.fullBuildReason, "a full build was asked for");
  for (const char* extension : kIndexFileExtensions) {
    EXPECT_TRUE(readBytes(base() + extension) == readBytes(scratch_.file("direct") + extension))
        << "index file '" << extension << "'";
  }
}

TEST_F(IndexBuildTest, ProgressCountsEveryDocumentInListOrderOnTheCallingThread) {
  for (unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(workers);
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    const std::thread::id caller = std::this_thread::get_id();
    BuildOptions options;
    options.workers = workers;
    options.progress = [&](std::size_t done, std::size_t total) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      calls.emplace_back(done, total);
    };
    BuildIndexReport report;
    Index db = index();
    ASSERT_TRUE(db.build(documents_, options, report).ok());
    // Skipped documents count as done too; 0 comes once the staged files are ready.
    std::vector<std::pair<std::size_t, std::size_t>> expected;
    for (std::size_t done = 0; done <= documents_.size(); ++done) {
      expected.emplace_back(done, documents_.size());
    }
    EXPECT_EQ(calls, expected);
  }
}

TEST_F(IndexBuildTest, AFailureOrACancelKeepsTheOldIndexWholeAndSaysWhy) {
  {
    Index db = index();
    BuildIndexReport report;
    ASSERT_TRUE(db.build(documents_, BuildOptions{}, report).ok());
  }
  const std::string before = buildFiles(base());
  // The rebuild differs from the old index: one document more.
  DocumentList more = documents_;
  more.push_back({"", "", kDocs + "garten.txt", scratch_.file("garten2.html")});

  using platform::FileError;
  using Plan = platform::FaultyFileWriter::Plan;
  auto plan = [](FileError error, const std::function<void(Plan&)>& set) {
    Plan p;
    p.error = error;
    set(p);
    return p;
  };
  struct Case {
    const char* what;
    Plan plan;
    const char* failedFile;  // the end of the path the failure names
    // Sets the cancel flag after this many documents; -1: never.
    int cancelAfter = -1;
  };
  const Case cases[] = {
      {"a staged file cannot be created",
       plan(FileError::kPermissionDenied, [](Plan& p) { p.failAtOpen = 0; }), "db/db.building"},
      {"the disk fills up in the records", plan(FileError::kNoSpace, [](Plan& p) { p.failAtByte = 2000; }),
       ".vec"},
      {"the stamp cannot be written",
       plan(FileError::kNoSpace, [](Plan& p) {
         p.failAtByte = 0;
         p.pathFilter = ".building.stamp";
       }),
       ".building.stamp"},
      {"a staged file cannot be synced", plan(FileError::kNoSpace, [](Plan& p) { p.failAtSync = 2; }),
       "db/db.building.inh"},
      {"the first move fails", plan(FileError::kPermissionDenied, [](Plan& p) { p.failAtRename = 0; }),
       "db/db"},
      {"cancelled before the first document", Plan{}, "", 0},
      {"cancelled in the middle", Plan{}, "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::FaultyFileWriter writer(c.plan);
    std::atomic<bool> cancel{false};
    BuildOptions options;
    options.writer = &writer;
    options.cancel = &cancel;
    options.workers = 2;
    options.progress = [&](std::size_t done, std::size_t) {
      if (static_cast<int>(done) == c.cancelAfter) cancel.store(true);
    };
    BuildIndexReport report;
    Index db = index();
    const Status status = db.build(more, options, report);
    if (c.cancelAfter >= 0) {
      EXPECT_EQ(status.code, StatusCode::kCancelled);
      EXPECT_TRUE(report.cancelled);
      EXPECT_LE(report.recordsWritten, c.cancelAfter);
    } else {
      EXPECT_TRUE(writer.failed());
      EXPECT_EQ(status.code, StatusCode::kWriteFailed);
      EXPECT_EQ(report.failure.error, c.plan.error);
      EXPECT_EQ(status.cause, platform::describeFileError(c.plan.error));
      EXPECT_EQ(status.path, report.failure.path);
      const std::string failed = c.failedFile;
      EXPECT_EQ(status.path.substr(status.path.size() - std::min(status.path.size(), failed.size())),
                failed);
    }
    EXPECT_TRUE(buildFiles(base()) == before);
    EXPECT_EQ(leftovers(base()), std::vector<std::string>{});
  }
}

TEST_F(IndexBuildTest, FilesMoveOnlyUnderTheCommitLockAndDocumentsAreReadWithoutIt) {
  int locksTaken = 0;
  bool held = false;
  int moves = 0;
  int movesUnlocked = 0;
  ObservedWriter writer([&](const std::string&) {
    ++moves;
    movesUnlocked += held ? 0 : 1;
  });
  BuildOptions options;
  options.writer = &writer;
  options.commitLock = [&]() -> std::shared_ptr<void> {
    EXPECT_FALSE(held) << "the lock is taken twice at once";
    ++locksTaken;
    held = true;
    return std::shared_ptr<void>(nullptr, [&](void*) { held = false; });
  };
  bool readUnderLock = false;
  options.progress = [&](std::size_t, std::size_t) { readUnderLock = readUnderLock || held; };
  BuildIndexReport report;
  Index db = index();
  ASSERT_TRUE(db.build(documents_, options, report).ok());
  // Once to start the staged files (a move a killed build left is finished then), once
  // for the commit.
  EXPECT_EQ(locksTaken, 2);
  EXPECT_FALSE(held);
  EXPECT_EQ(moves, static_cast<int>(kBuildFileExtensions.size()));
  EXPECT_EQ(movesUnlocked, 0);
  EXPECT_FALSE(readUnderLock);
}

}  // namespace
}  // namespace tessaly
