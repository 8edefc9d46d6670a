// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the index worker's one pass over a whole tree: the same index files as one
// engine call per folder, caption and bar still moving folder by folder, the document
// list written to the build's own scratch folder, and builds of two DBs at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dbservices/documentlist.h"
#include "dbservices/folderwalk.h"
#include "dbservices/indexworker.h"
#include "dbservices/progress.h"
#include "dbservices/startup.h"
#include "dbservices/testsupport/dbsupport.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "retrieval/buildindex.h"
#include "retrieval/indexcommit.h"
#include "retrieval/indexreuse.h"
#include "textextract/testsupport/stubconverter.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::ScratchFolder;
using testing::writeFile;

constexpr const char* kCaption = "Tessaly - Kinfold";

// Everything a build shows, in order, as "caption X", "bar N", "clear", "path X".
class LoggingObserver : public IndexObserver {
 public:
  void showCaption(const std::string& text) override { log.push_back("caption " + text); }
  void showPathField(const std::string& text) override { log.push_back("path " + text); }
  void showProgress(int position) override { log.push_back("bar " + std::to_string(position)); }
  void clearResults() override { log.push_back("clear"); }
  std::vector<std::string> log;
};

// An install root with a stand-in PDF converter that copies its input, and a tree of
// sample texts over five folders (one without documents), with two "report.pdf" in
// different folders whose converter output would share one name.
class IndexPipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.path() / "DeskLore");
    testing::installStubConverter(programFolder(), "tescvpdf", {"outputs", "copy"});
    const fs::path samples = fs::path(TESSALY_SOURCE_DIR) / "samples" / "language";
    auto copy = [&](const char* language, int from, int to, const fs::path& folder) {
      fs::create_directories(folder);
      int n = 0;
      for (const auto& entry : fs::directory_iterator(samples / language)) {
        const int at = n++;
        if (at >= from && at < to) fs::copy_file(entry.path(), folder / entry.path().filename());
      }
    };
    copy("de", 0, 3, docs_);
    copy("en", 0, 5, docs_ / "a");
    copy("de", 3, 10, docs_ / "a" / "b" / "c");
    copy("en", 5, 10, docs_ / "d");
    writeFile(docs_ / "picture.gif", "GIF89a");
    writeFile(docs_ / "a" / "b" / "notes.bin", "no document");
    writeFile(docs_ / "a" / "report.pdf",
              "<p>Der Bericht des Vereins nennt die Zahlen des Jahres. Es war ein gutes Jahr.</p>");
    writeFile(docs_ / "d" / "report.pdf",
              "<p>The committee's report lists the year's figures. It was a quiet year.</p>");
    paths_ = deriveFinderPaths(root_.path().string());
  }

  std::string programFolder() const {
    return (root_.path() / "DeskLore").string() + platform::pathSeparator();
  }

  IndexJob jobFor(const fs::path& folder, unsigned workers = 0) const {
    FinderState state =
        startFinder(FinderCommandLine{true, folder.string(), root_.path().string()}, "now");
    IndexJob job;
    job.buildFolder = state.buildFolder;
    job.dbName = state.selectedDbName;
    job.documentPath = state.documentPath;
    job.programFolder = programFolder();
    job.paths = state.paths;
    job.entry = state.catalogue[state.currentDbIndex];
    job.workers = workers;
    return job;
  }

  static std::string indexFiles(const std::string& base) {
    std::string all;
    for (const char* extension : kIndexFileExtensions) {
      all += std::string(extension) + ":" + readFile(base + extension) + "|";
    }
    return all;
  }

  // The index of `folder` built as every earlier version built it: the walk, then one
  // buildIndex call per folder with the list read back from its file, all appended to
  // one set of staged files, stamped and committed at `base`.
  void buildFolderByFolder(const fs::path& folder, const std::string& base, unsigned workers) {
    platform::FileWriter& writer = platform::defaultFileWriter();
    fs::create_directories(fs::path(base).parent_path());
    ASSERT_TRUE(startStagedIndex(writer, base).ok());
    {
      IndexReuse reuse(writer, base, stagingBase(base), programFolder(), false);
      for (const std::string& walked : expandFolderTree(folder.string()).folders) {
        const DocumentList list =
            parseDocumentList(formatDocumentList(collectDocuments(walked).documents),
                              paths_.tempFolder);
        BuildIndexReport report;
        buildIndex(programFolder(), stagingBase(base), list, report, nullptr, workers, &reuse);
        ASSERT_TRUE(report.failure.ok());
      }
      ASSERT_TRUE(reuse.writeStamp().ok());
    }
    ASSERT_TRUE(commitStagedIndex(writer, base).ok());
  }

  ScratchFolder root_{"pipeline"};
  fs::path docs_ = root_.path() / "docs";
  FinderPaths paths_;
};

// Reads the build's document list while the build is on (at its first folder's caption
// after the result list was cleared).
class ListReadingObserver : public LoggingObserver {
 public:
  explicit ListReadingObserver(std::string listPath) : listPath_(std::move(listPath)) {}
  void clearResults() override {
    LoggingObserver::clearResults();
    listDuringBuild = readFile(listPath_);
  }
  std::string listDuringBuild;

 private:
  std::string listPath_;
};

TEST_F(IndexPipelineTest, OnePassOverTheTreeWritesTheIndexOfOneCallPerFolder) {
  for (unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(workers);
    IndexJob job = jobFor(docs_, workers);
    job.fullBuild = true;
    const std::string indexFolder = buildIndexFolderOf(job.paths, job.buildFolder, job.dbName);
    const std::string scratch = buildScratchFolder(paths_.tempFolder, indexFolder);
    // What a killed build left in the scratch folder neither disturbs this one nor stays.
    writeFile(fs::path(scratch) / "report.html", "<p>Ein Satz eines anderen Dokuments.</p>");
    writeFile(fs::path(scratch) / "TesAPICmd.xml", "<doclist>");

    ListReadingObserver observer(platform::joinPath(scratch, "TesAPICmd.xml"));
    IndexOutcome outcome = runIndexWorker(job, "now", observer);
    ASSERT_EQ(outcome.status, IndexStatus::kBuilt);
    EXPECT_EQ(outcome.documents, 22);  // 20 texts and the two reports
    EXPECT_FALSE(fs::exists(scratch));

    // The list file holds the whole tree in walk order, in the file's own format.
    std::vector<std::string> walkOrder;
    for (const std::string& folder : expandFolderTree(docs_.string()).folders) {
      for (const std::string& document : collectDocuments(folder).documents) {
        walkOrder.push_back(document);
      }
    }
    EXPECT_EQ(observer.listDuringBuild, formatDocumentList(walkOrder));

    const std::string reference = (root_.path() / "reference" / "db").string();
    buildFolderByFolder(docs_, reference, workers);
    EXPECT_TRUE(indexFiles(indexBaseOf(docs_.string(), job.dbName)) == indexFiles(reference));
    // Both reports were read, each to its own text.
    const std::string records = readFile(indexBaseOf(docs_.string(), job.dbName));
    EXPECT_NE(records.find("Bericht des Vereins"), std::string::npos);
    EXPECT_NE(records.find("committee"), std::string::npos);
  }
}

TEST_F(IndexPipelineTest, CaptionAndBarMoveFolderByFolderAsTheBuildPassesThem) {
  // The bar and captions every build has shown: the walk's, then per folder its caption
  // and, once its documents are done, the bar moved by its files.
  std::vector<std::string> expected;
  BuildProgress progress;
  expected.push_back("bar " + std::to_string(progress.start()));
  const FolderTree tree = expandFolderTree(docs_.string(), [&](const std::string& folder) {
    expected.push_back("caption " + folder);
    expected.push_back("bar " + std::to_string(progress.folderFound()));
  });
  expected.push_back("bar " + std::to_string(progress.rescale(tree.totalFiles)));
  expected.push_back("clear");
  for (const std::string& folder : tree.folders) {
    expected.push_back("caption " + folder);
    expected.push_back("bar " + std::to_string(progress.folderBuilt(collectDocuments(folder).fileCount)));
  }
  expected.push_back("path " + docs_.string());
  expected.push_back("caption " + std::string(kCaption));
  expected.push_back("bar " + std::to_string(kProgressRange));

  // The index folder appears with the first build; the walks then see it too.
  ASSERT_FALSE(fs::exists(docs_ / jobFor(docs_).dbName));
  for (unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(workers);
    LoggingObserver observer;
    IndexOutcome outcome = runIndexWorker(jobFor(docs_, workers), "now", observer);
    ASSERT_EQ(outcome.status, IndexStatus::kBuilt);
    EXPECT_EQ(outcome.folders, static_cast<int>(tree.folders.size()));
    EXPECT_EQ(observer.log, expected);
    fs::remove_all(docs_ / jobFor(docs_).dbName);
  }
}

// Two builds that each wait, in the middle of their tree, until the other one is there
// too; false from arrive when the other one ended without coming (a failed build).
class Meeting {
 public:
  bool arrive() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++arrived_;
    met_.notify_all();
    // Only a build that never comes makes this wait run out.
    return met_.wait_for(lock, std::chrono::minutes(2), [&] { return arrived_ >= 2; }) &&
           !gaveUp_;
  }
  void leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (arrived_ < 2) gaveUp_ = true;
    arrived_ = 2;
    met_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable met_;
  int arrived_ = 0;
  bool gaveUp_ = false;
};

// Holds its build at the caption of the second folder after the result list was
// cleared: the build's staged files and scratch folder are in use, its first folder done.
class MeetingObserver : public IndexObserver {
 public:
  MeetingObserver(Meeting& meeting, std::function<void()> whileMet)
      : meeting_(meeting), whileMet_(std::move(whileMet)) {}
  void clearResults() override { cleared_ = true; }
  void showCaption(const std::string&) override {
    if (!cleared_ || ++captions_ != 2) return;
    met = meeting_.arrive();
    if (met) whileMet_();
  }
  bool met = false;

 private:
  Meeting& meeting_;
  std::function<void()> whileMet_;
  bool cleared_ = false;
  int captions_ = 0;
};

TEST_F(IndexPipelineTest, BuildsOfTwoDbsRunAtOnceEachInItsOwnScratchFolder) {
  // A second tree with a report of the same name as the first tree's.
  const fs::path other = root_.path() / "other";
  writeFile(other / "report.pdf",
            "<p>Die Kirche am Markt wurde neu gedeckt. Der Turm bekam eine Uhr.</p>");
  writeFile(other / "sub" / "fluss.txt", "Der Fluss fliesst durch die Stadt. Die Bruecke ist alt.");
  writeFile(other / "sub" / "brot.txt", "Das Brot wird am Morgen gebacken. Der Teig ruht lange.");

  // Each tree built alone first: what the builds at once must give. Full builds, so
  // every report is converted each time.
  IndexJob jobs[] = {jobFor(docs_, 2), jobFor(other, 2)};
  for (IndexJob& job : jobs) job.fullBuild = true;
  std::string alone[2];
  std::string scratch[2];
  for (int i = 0; i < 2; ++i) {
    LoggingObserver quiet;
    ASSERT_EQ(runIndexWorker(jobs[i], "now", quiet).status, IndexStatus::kBuilt);
    alone[i] = indexFiles(indexBaseOf(jobs[i].buildFolder, jobs[i].dbName));
    scratch[i] = buildScratchFolder(
        paths_.tempFolder, buildIndexFolderOf(jobs[i].paths, jobs[i].buildFolder, jobs[i].dbName));
  }
  ASSERT_NE(scratch[0], scratch[1]);
  fs::remove(root_.path() / "DeskLore" / "tescvpdf.outputs");

  // While both wait in the middle of their trees, each one's list is in its own folder.
  Meeting meeting;
  std::string listsWhileMet[2];
  auto readLists = [&](int i) {
    return [&, i] { listsWhileMet[i] = readFile(fs::path(scratch[i]) / "TesAPICmd.xml"); };
  };
  MeetingObserver observers[] = {MeetingObserver(meeting, readLists(0)),
                                 MeetingObserver(meeting, readLists(1))};
  IndexOutcome outcomes[2];
  std::thread builds[2];
  for (int i = 0; i < 2; ++i) {
    builds[i] = std::thread([&, i] {
      outcomes[i] = runIndexWorker(jobs[i], "now", observers[i]);
      meeting.leave();
    });
  }
  for (std::thread& build : builds) build.join();

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(jobs[i].buildFolder);
    EXPECT_TRUE(observers[i].met) << "the other build never got to the middle of its tree";
    EXPECT_EQ(outcomes[i].status, IndexStatus::kBuilt)
        << platform::describeFileStatus(outcomes[i].failure);
    EXPECT_TRUE(indexFiles(indexBaseOf(jobs[i].buildFolder, jobs[i].dbName)) == alone[i]);
    EXPECT_NE(listsWhileMet[i].find(jobs[i].buildFolder + platform::pathSeparator()),
              std::string::npos);
    EXPECT_FALSE(fs::exists(scratch[i]));
  }
  EXPECT_EQ(listsWhileMet[0].find(other.string()), std::string::npos);
  EXPECT_EQ(listsWhileMet[1].find(docs_.string()), std::string::npos);
  // Every conversion wrote into the scratch folder of its own build.
  std::istringstream outputs(readFile(root_.path() / "DeskLore" / "tescvpdf.outputs"));
  int conversions = 0;
  for (std::string line; std::getline(outputs, line); ++conversions) {
    const std::string folder = fs::path(line).parent_path().string();
    EXPECT_TRUE(folder == scratch[0] || folder == scratch[1]) << line;
  }
  EXPECT_EQ(conversions, 3);
}

}  // namespace
}  // namespace tessaly
