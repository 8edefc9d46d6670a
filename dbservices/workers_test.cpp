// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests of the two workers through the engine: a folder tree is indexed and
// a document of it is found first with vote 100; rebuilds, locks and catalogue merges.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>

#include "dbservices/catalogueedit.h"
#include "dbservices/folderwalk.h"
#include "dbservices/buildmessages.h"
#include "dbservices/indexworker.h"
#include "dbservices/resultfile.h"
#include "dbservices/searchworker.h"
#include "dbservices/startup.h"
#include "dbservices/testsupport/dbsupport.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/testsupport/faultyfilewriter.h"
#include "retrieval/indexcommit.h"
#include "retrieval/invertedslots.h"
#include "textextract/testsupport/stubconverter.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using platform::FaultyFileWriter;
using testing::readFile;
using testing::ScratchFolder;
using testing::writeFile;

// Remembers everything a build reports.
class RecordingObserver : public IndexObserver {
 public:
  void showCaption(const std::string& text) override { captions.push_back(text); }
  void showPathField(const std::string& text) override { pathFields.push_back(text); }
  void showProgress(int position) override { positions.push_back(position); }
  void clearResults() override { ++clears; }
  std::vector<std::string> captions;
  std::vector<std::string> pathFields;
  std::vector<int> positions;
  int clears = 0;
};

// An install root and a tree of sample texts: docs/ (German texts) with docs/en
// (English texts) and docs/empty, plus files that are no documents.
class WorkersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.path() / "DeskLore");
    fs::create_directories(docs_ / "empty");
    fs::path samples = fs::path(TESSALY_SOURCE_DIR) / "samples" / "language";
    fs::create_directories(docs_ / "en");
    for (const auto& [language, target] : {std::pair{"de", docs_}, std::pair{"en", docs_ / "en"}}) {
      for (const auto& entry : fs::directory_iterator(samples / language)) {
        if (entry.path().extension() == ".txt") {
          fs::copy_file(entry.path(), target / entry.path().filename());
          ++sampleCount_;
        }
      }
    }
    writeFile(docs_ / "picture.gif", "GIF89a");
    paths_ = deriveFinderPaths(root_.path().string());
  }

  IndexOutcome build(FinderState& state, RecordingObserver& observer, const std::string& now,
                     platform::FileWriter* writer = nullptr, bool fullBuild = false,
                     const std::atomic<bool>* cancel = nullptr) {
    IndexJob job;
    job.cancel = cancel;
    job.writer = writer;
    job.fullBuild = fullBuild;
    job.buildFolder = state.buildFolder;
    job.dbName = state.selectedDbName;
    job.documentPath = state.documentPath;
    job.programFolder = paths_.programFolder + platform::pathSeparator();
    job.paths = state.paths;
    job.entry = state.catalogue[state.currentDbIndex];
    IndexOutcome outcome = runIndexWorker(job, now, observer);
    if (outcome.catalogueWritten) {
      state.catalogue = outcome.catalogue;
      state.currentDbIndex = outcome.position;
    }
    return outcome;
  }

  FinderState startIndexMode(const std::string& now = "01.01.2026 10:00:00") {
    return startFinder(FinderCommandLine{true, docs_.string(), root_.path().string()}, now);
  }

  // The search of `document` in the test's DB, as the window starts it.
  SearchJob searchJob(const fs::path& document, int minVote = 60) const {
    SearchJob job;
    job.documentPath = document.string();
    job.searchFolder = docs_.string();
    job.dbName = makeName();
    job.tempFolder = paths_.tempFolder;
    job.programFolder = paths_.programFolder + platform::pathSeparator();
    job.minVote = minVote;
    return job;
  }

  SearchOutcome search(const fs::path& document, int minVote) {
    return runSearchWorker(searchJob(document, minVote));
  }

  // The DB of docs_ is named after the scratch folder and "docs".
  std::string makeName() const { return root_.path().filename().string() + "_docs_mdx"; }

  ScratchFolder root_{"workers"};
  fs::path docs_ = root_.path() / "docs";
  FinderPaths paths_;
  int sampleCount_ = 0;
};

TEST_F(WorkersTest, IndexedDocumentIsFoundFirstWithVoteHundred) {
  ASSERT_GE(sampleCount_, 10);
  FinderState state = startIndexMode();
  ASSERT_EQ(state.selectedDbName, makeName());
  RecordingObserver observer;
  IndexOutcome outcome = build(state, observer, "02.01.2026 11:00:00");

  EXPECT_EQ(outcome.status, IndexStatus::kBuilt);
  EXPECT_EQ(outcome.documents, sampleCount_);
  EXPECT_EQ(outcome.folders, 3);  // docs, docs/en, docs/empty (the index folder is new)
  EXPECT_TRUE(outcome.catalogueWritten);
  EXPECT_EQ(observer.positions.front(), 0);
  EXPECT_EQ(observer.positions.back(), 3000);
  EXPECT_LE(observer.positions[observer.positions.size() - 2], 2800);
  EXPECT_EQ(observer.captions.back(), "Tessaly - Kinfold");
  EXPECT_EQ(observer.pathFields, std::vector<std::string>{docs_.string()});
  EXPECT_EQ(observer.clears, 1);

  Catalogue onDisk = readCatalogue(paths_.cataloguePath, paths_.tempFolder);
  ASSERT_EQ(onDisk.size(), 1u);
  EXPECT_EQ(onDisk[0].name, makeName());
  EXPECT_EQ(onDisk[0].link, docs_.string());
  EXPECT_EQ(onDisk[0].date, "02.01.2026 11:00:00");

  fs::path document = *std::find_if(fs::directory_iterator(docs_ / "en"), fs::directory_iterator(),
                                    [](const fs::directory_entry& e) { return e.is_regular_file(); });
  SearchOutcome found = search(document, 60);
  ASSERT_TRUE(found.searched);
  ASSERT_TRUE(found.resultFileWritten);
  ASSERT_FALSE(found.hits.empty());
  EXPECT_EQ(found.hits[0].path, document.string());
  EXPECT_EQ(found.hits[0].vote, 100);
  EXPECT_FALSE(found.hits[0].summary.empty());
  // The result file stays in the temp folder, written from the same hits.
  std::vector<RankEntry> reread =
      readResultFile(resultFilePath(paths_.tempFolder), paths_.tempFolder);
  ASSERT_EQ(reread.size(), found.hits.size());
  for (std::size_t i = 0; i < reread.size(); ++i) {
    EXPECT_EQ(reread[i].link, found.hits[i].path);
    EXPECT_EQ(reread[i].vote, std::to_string(found.hits[i].vote));
  }
  for (const IndexHit& hit : found.hits) {
    EXPECT_GE(hit.vote, 60);
  }
}

TEST_F(WorkersTest, HitsComeFromMemoryAndASearchCalledOffGivesNone) {
  FinderState state = startIndexMode();
  RecordingObserver observer;
  ASSERT_EQ(build(state, observer, "02.01.2026 11:00:00").status, IndexStatus::kBuilt);
  const fs::path document = *std::find_if(
      fs::directory_iterator(docs_ / "en"), fs::directory_iterator(),
      [](const fs::directory_entry& e) { return e.path().extension() == ".txt"; });
  const std::string resultFile = resultFilePath(paths_.tempFolder);
  SearchJob job = searchJob(document);
  job.writeResultFile = false;
  fs::remove(resultFile);

  // The command line's search: hits, and no file written on the way.
  SearchOutcome found = runSearchWorker(job);
  EXPECT_TRUE(found.searched);
  ASSERT_FALSE(found.hits.empty());
  EXPECT_EQ(found.hits[0].path, document.string());
  EXPECT_FALSE(fs::exists(resultFile));

  // Called off before it starts: nothing searched, nothing written, still idle at the end.
  std::atomic<bool> cancel{true};
  std::atomic<int> idle{0};
  job.writeResultFile = true;
  job.cancel = &cancel;
  job.searchIdle = &idle;
  SearchOutcome calledOff = runSearchWorker(job);
  EXPECT_TRUE(calledOff.cancelled);
  EXPECT_FALSE(calledOff.searched);
  EXPECT_TRUE(calledOff.hits.empty());
  EXPECT_FALSE(fs::exists(resultFile));
  EXPECT_EQ(idle.load(), 1);
}

TEST_F(WorkersTest, SearchNamesWhyTheDocumentGaveNoTextAndKeepsNoScratchFile) {
  FinderState state = startIndexMode();
  RecordingObserver observer;
  ASSERT_EQ(build(state, observer, "02.01.2026 11:00:00").status, IndexStatus::kBuilt);
  // A stand-in PDF converter: logs its output path; "broken" documents make it fail
  // after half a file, "locked" ones are encrypted, others convert to their own text.
  const std::string programs = paths_.programFolder + platform::pathSeparator();
  const fs::path converter = testing::installStubConverter(
      programs, "tescvpdf",
      {"outputs", "[broken] write <p>Half a sent", "[broken] exit 2", "[locked] exit 3",
       "write <p>", "append-input", "append </p>"});
  const fs::path sample = *std::find_if(
      fs::directory_iterator(docs_ / "en"), fs::directory_iterator(),
      [](const fs::directory_entry& e) { return e.path().extension() == ".txt"; });
  const fs::path queries = root_.path() / "queries";
  fs::create_directories(queries);
  fs::copy_file(sample, queries / "converted.pdf");
  writeFile(queries / "broken.pdf", "%PDF-1.4 damaged");
  writeFile(queries / "locked.pdf", "%PDF-1.4 encrypted");
  writeFile(queries / "blank.txt", "");
  struct Case {
    const char* document;
    std::string problem;
  };
  // Causes name the converter by its file name.
  const std::string name = platform::programFileName("tescvpdf");
  const Case cases[] = {
      {"converted.pdf", ""},
      {"broken.pdf",
       name + " could not convert it: it is damaged, not of its format, or holds no text"},
      {"locked.pdf", "it is encrypted; " + name + " cannot read it"},
      {"blank.txt", "it holds no text"},
      {"missing.txt", "it cannot be opened for reading"},
  };
  for (const Case& c : cases) {
    SearchOutcome outcome = search(queries / c.document, 0);
    EXPECT_EQ(outcome.queryProblem, c.problem) << c.document;
    EXPECT_EQ(outcome.hits.empty(), !c.problem.empty()) << c.document;
  }
  fs::remove(converter);
  EXPECT_EQ(search(queries / "converted.pdf", 0).queryProblem,
            "the converter program " + converter.string() + " could not be started");

  // Each converted search wrote a scratch file of its own in the temp folder.
  std::istringstream log(readFile(root_.path() / "DeskLore" / "tescvpdf.outputs"));
  std::set<std::string> outputs;
  for (std::string line; std::getline(log, line);) {
    EXPECT_EQ(fs::path(line).parent_path(), fs::path(paths_.tempFolder)) << line;
    EXPECT_EQ(fs::path(line).filename().string().rfind("test-", 0), 0u) << line;
    outputs.insert(line);
  }
  EXPECT_EQ(outputs.size(), 3u) << "two searches shared a scratch file";
  for (const auto& entry : fs::directory_iterator(paths_.tempFolder)) {
    EXPECT_NE(entry.path().filename().string().rfind("test", 0), 0u) << entry.path();
  }
}

TEST_F(WorkersTest, RebuildReplacesTheIndexAndRenewsOnlyItsDate) {
  ASSERT_TRUE(editCatalogue(paths_.cataloguePath, paths_.tempFolder, [](Catalogue& c) {
                c.push_back({"05.05.2025 05:05:05", "other_mdx", "/other", ""});
                return true;
              }) == CatalogueEditStatus::kWritten);
  FinderState state = startIndexMode();
  RecordingObserver first;
  build(state, first, "02.01.2026 11:00:00");
  fs::path document = fs::directory_iterator(docs_ / "en")->path();
  std::size_t hitsBefore = search(document, 0).hits.size();
  std::uintmax_t indexSize = fs::file_size(docs_ / makeName() / makeName());

  FinderState again = startIndexMode();
  EXPECT_EQ(again.catalogue.size(), 2u);  // found, not added again
  RecordingObserver second;
  IndexOutcome outcome = build(again, second, "03.01.2026 12:00:00");
  EXPECT_EQ(outcome.folders, 4);  // the index folder is walked too, and holds no document
  EXPECT_EQ(outcome.documents, sampleCount_);
  EXPECT_EQ(fs::file_size(docs_ / makeName() / makeName()), indexSize);
  EXPECT_EQ(search(document, 0).hits.size(), hitsBefore);  // no record twice

  Catalogue onDisk = readCatalogue(paths_.cataloguePath, paths_.tempFolder);
  ASSERT_EQ(onDisk.size(), 2u);
  EXPECT_EQ(onDisk[0].date, "05.05.2025 05:05:05");
  EXPECT_EQ(onDisk[1].date, "03.01.2026 12:00:00");
}

// A folder named like the DB may have been the user's before the first build, and a
// user may keep a note beside the index: builds replace only the files they write.
TEST_F(WorkersTest, BuildsKeepEveryFileOfTheIndexFolderThatNoBuildWrites) {
  const fs::path indexFolder = docs_ / makeName();
  fs::create_directories(indexFolder);
  const std::vector<std::pair<std::string, std::string>> userFiles = {
      {"Einkaufsliste.txt", "Milch. Brot. Butter und Eier.\n"},
      {makeName() + ".notes", "kept\n"},
      {makeName() + ".building.bak", "kept too\n"},
  };
  for (const auto& [name, text] : userFiles) writeFile(indexFolder / name, text);

  for (const char* now : {"02.01.2026 11:00:00", "03.01.2026 12:00:00"}) {
    FinderState state = startIndexMode();
    RecordingObserver observer;
    IndexOutcome outcome = build(state, observer, now);
    ASSERT_EQ(outcome.status, IndexStatus::kBuilt);
    EXPECT_EQ(outcome.documents, sampleCount_ + 1);  // the note is a document of the tree
    for (const auto& [name, text] : userFiles) {
      ASSERT_TRUE(fs::exists(indexFolder / name)) << name << " after the build of " << now;
      EXPECT_EQ(readFile(indexFolder / name), text);
    }
  }
}

TEST_F(WorkersTest, EntriesOtherProcessesWroteDuringABuildAreKept) {
  FinderState state = startIndexMode();  // holds the catalogue as it was at start
  ASSERT_EQ(editCatalogue(paths_.cataloguePath, paths_.tempFolder, [](Catalogue& c) {
              c.push_back({"d", "meanwhile_mdx", "/meanwhile", ""});
              return true;
            }),
            CatalogueEditStatus::kWritten);
  RecordingObserver observer;
  build(state, observer, "02.01.2026 11:00:00");
  ASSERT_EQ(state.catalogue.size(), 2u);
  EXPECT_EQ(state.catalogue[0].name, "meanwhile_mdx");
  EXPECT_EQ(state.catalogue[state.currentDbIndex].name, makeName());
  EXPECT_EQ(readCatalogue(paths_.cataloguePath, paths_.tempFolder).size(), 2u);
}

TEST_F(WorkersTest, SecondBuildOfTheSameDbIsRefusedAndTouchesNothing) {
  FinderState state = startIndexMode();
  fs::create_directories(paths_.tempFolder);
  writeFile(docs_ / makeName() / "keep", "old index");
  std::optional<platform::FileLock> running = platform::FileLock::tryAcquire(
      buildLockPath(paths_.tempFolder, indexFolderOf(docs_.string(), makeName())));
  ASSERT_TRUE(running.has_value());
  RecordingObserver observer;
  EXPECT_EQ(build(state, observer, "now").status, IndexStatus::kBusy);
  EXPECT_TRUE(fs::exists(docs_ / makeName() / "keep"));
  EXPECT_FALSE(fs::exists(paths_.cataloguePath));
  running.reset();
  EXPECT_EQ(build(state, observer, "now").status, IndexStatus::kBuilt);
  EXPECT_EQ(readFile(docs_ / makeName() / "keep"), "old index");  // not a file builds write
}

TEST_F(WorkersTest, IdleFlagsGuardTheWindowsWorkers) {
  FinderState state = startIndexMode();
  std::atomic<int> indexIdle{0};
  IndexJob job;
  job.buildFolder = state.buildFolder;
  job.dbName = state.selectedDbName;
  job.paths = state.paths;
  job.entry = state.catalogue[state.currentDbIndex];
  job.indexIdle = &indexIdle;
  RecordingObserver observer;
  EXPECT_EQ(runIndexWorker(job, "now", observer).status,
            IndexStatus::kAlreadyRunning);
  EXPECT_EQ(indexIdle.load(), 0);  // another build's flag is left alone
  EXPECT_TRUE(observer.positions.empty());
  indexIdle = 1;
  EXPECT_EQ(runIndexWorker(job, "now", observer).status,
            IndexStatus::kBuilt);
  EXPECT_EQ(indexIdle.load(), 1);

  std::atomic<int> searchIdle{0};
  SearchJob search;
  search.documentPath = (docs_ / "picture.gif").string();
  search.searchFolder = docs_.string();
  search.dbName = state.selectedDbName;
  search.tempFolder = paths_.tempFolder;
  search.searchIdle = &searchIdle;
  SearchOutcome outcome = runSearchWorker(search);
  EXPECT_TRUE(outcome.searched);
  EXPECT_TRUE(outcome.hits.empty());  // an unreadable document gives a result without hits
  EXPECT_EQ(searchIdle.load(), 1);
}

// The index files, the stamp and the catalogue as bytes, to compare before and after a build.
// The build files' bytes and the catalogue's. withInverted false leaves out the inverted
// slot file, which notes the modification times of the index files it was made from.
std::string snapshot(const std::string& indexBase, const std::string& cataloguePath,
                     bool withInverted = true) {
  std::string all;
  for (const char* extension : kBuildFileExtensions) {
    if (!withInverted && std::string(extension) == kInvertedSlotsExtension) continue;
    all += readFile(indexBase + extension) + "|";
  }
  return all + readFile(cataloguePath);
}

TEST_F(WorkersTest, AFailedRebuildKeepsTheOldDbAndCatalogueAndNamesTheCause) {
  FinderState state = startIndexMode();
  RecordingObserver observer;
  // Failures are planned among the index's staged files: the build's document list is
  // written through the same writer before them.
  const std::string staged = ".building";
  FaultyFileWriter::Plan countStaged;
  countStaged.pathFilter = staged;
  FaultyFileWriter counting(countStaged);
  ASSERT_EQ(build(state, observer, "02.01.2026 11:00:00", &counting).status, IndexStatus::kBuilt);
  // The rebuild writes more than this: failing here fails at its last entries.
  const std::uint64_t nearTheEnd = counting.bytesWritten();
  const std::string indexBase = indexBaseOf(docs_.string(), makeName());
  const std::string before = snapshot(indexBase, paths_.cataloguePath);
  // The rebuild would differ: one more document.
  fs::copy_file(docs_ / "en" / fs::directory_iterator(docs_ / "en")->path().filename(),
                docs_ / "zz_more.txt");

  struct Case {
    const char* what;
    FaultyFileWriter::Plan plan;
  };
  auto plan = [](platform::FileError error, auto setter) {
    FaultyFileWriter::Plan p;
    p.error = error;
    setter(p);
    return p;
  };
  using platform::FileError;
  const Case cases[] = {
      {"disk full in the records",
       plan(FileError::kNoSpace, [&](auto& p) {
         p.failAtByte = 3000;
         p.pathFilter = staged;
       })},
      {"disk full at the last bytes",
       plan(FileError::kNoSpace, [&](auto& p) {
         p.failAtByte = nearTheEnd;
         p.pathFilter = staged;
       })},
      {"index folder", plan(FileError::kPermissionDenied, [](auto& p) { p.failAtCreateFolder = 0; })},
      {"staging file", plan(FileError::kNameTooLong, [&](auto& p) {
         p.failAtOpen = 0;
         p.pathFilter = staged;
       })},
      {"emptying a staged file", plan(FileError::kNoSpace, [&](auto& p) {
         p.failAtClose = 2;
         p.pathFilter = staged;
       })},
      {"flush of a staged file", plan(FileError::kNoSpace, [&](auto& p) {
         p.failAtClose = 9;
         p.pathFilter = staged;
       })},
      {"sync before the move", plan(FileError::kPermissionDenied, [&](auto& p) {
         p.failAtSync = 3;
         p.pathFilter = staged;
       })},
      {"first move", plan(FileError::kPermissionDenied, [](auto& p) { p.failAtRename = 0; })},
      {"document list", plan(FileError::kNoSpace, [](auto& p) {
         p.failAtByte = 100;
         p.pathFilter = "TesAPICmd";
       })},
  };
  for (const Case& c : cases) {
    FaultyFileWriter writer(c.plan);
    IndexOutcome outcome = build(state, observer, "03.01.2026 12:00:00", &writer);
    EXPECT_TRUE(writer.failed()) << c.what;
    EXPECT_EQ(outcome.status, IndexStatus::kIndexFailed) << c.what;
    EXPECT_EQ(outcome.failure.error, c.plan.error) << c.what;
    EXPECT_FALSE(outcome.catalogueWritten) << c.what;
    // The window's message names the cause instead of announcing a DB.
    EXPECT_EQ(buildFailureText(outcome).rfind("Die DB wurde nicht erstellt. " +
                                                  fileErrorText(outcome.failure) + "\n\n" +
                                                  outcome.failure.path,
                                              0),
              0u)
        << c.what;
    EXPECT_TRUE(snapshot(indexBase, paths_.cataloguePath) == before) << c.what;
    for (const std::string& file : listAllFiles(indexFolderOf(docs_.string(), makeName()))) {
      EXPECT_EQ(file.find(".building"), std::string::npos) << c.what << ": " << file;
    }
    EXPECT_FALSE(fs::exists(
        buildScratchFolder(paths_.tempFolder, indexFolderOf(docs_.string(), makeName()))))
        << c.what;
  }
  // The catalogue is written through the writer too: a failed catalogue write is told.
  FaultyFileWriter::Plan cataloguePlan;
  cataloguePlan.failAtRename = 0;
  cataloguePlan.pathFilter = "dbdescription";
  FaultyFileWriter catalogueWriter(cataloguePlan);
  IndexOutcome outcome = build(state, observer, "04.01.2026 12:00:00", &catalogueWriter);
  EXPECT_EQ(outcome.status, IndexStatus::kBuilt);
  EXPECT_FALSE(outcome.catalogueWritten);
  EXPECT_EQ(readFile(paths_.cataloguePath), before.substr(before.rfind('|') + 1));
  EXPECT_EQ(outcome.documents, sampleCount_ + 1);
}

// The finder's build takes the records of unchanged documents over from the old index;
// the result is that of a full build, byte for byte.
// Stops the build it observes as soon as it starts writing the index: at the caption of
// the first folder after the result list was cleared.
class CancellingObserver : public RecordingObserver {
 public:
  void showCaption(const std::string& text) override {
    RecordingObserver::showCaption(text);
    if (clears > 0) cancel.store(true);
  }
  std::atomic<bool> cancel{false};
};

TEST_F(WorkersTest, ACancelledBuildLeavesNoStagingFilesAndKeepsTheOldDbAndCatalogue) {
  FinderState state = startIndexMode();
  const std::string indexBase = (docs_ / makeName() / makeName()).string();
  for (bool hadIndex : {false, true}) {
    SCOPED_TRACE(hadIndex ? "rebuild" : "first build");
    if (hadIndex) {
      RecordingObserver first;
      ASSERT_EQ(build(state, first, "02.01.2026 11:00:00").status, IndexStatus::kBuilt);
    }
    const std::string before = snapshot(indexBase, paths_.cataloguePath);
    for (bool fullBuild : {false, true}) {
      CancellingObserver observer;
      IndexOutcome outcome =
          build(state, observer, "03.01.2026 12:00:00", nullptr, fullBuild, &observer.cancel);
      EXPECT_EQ(outcome.status, IndexStatus::kCancelled);
      EXPECT_FALSE(outcome.catalogueWritten);
      EXPECT_EQ(snapshot(indexBase, paths_.cataloguePath), before);
      for (const auto& entry : fs::directory_iterator(docs_ / makeName())) {
        EXPECT_FALSE(isStagingFileName(entry.path().filename().string(), makeName()))
            << entry.path();
      }
    }
  }
}

TEST_F(WorkersTest, RebuildTakesOverTheRecordsOfUnchangedDocuments) {
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& entry : fs::recursive_directory_iterator(docs_)) {
    if (entry.is_regular_file()) fs::last_write_time(entry.path(), hourAgo);
  }
  FinderState state = startIndexMode();
  RecordingObserver observer;
  IndexOutcome first = build(state, observer, "02.01.2026 11:00:00");
  ASSERT_EQ(first.status, IndexStatus::kBuilt);
  EXPECT_EQ(first.reused, 0);
  const std::string indexBase = indexBaseOf(docs_.string(), makeName());
  ASSERT_TRUE(fs::exists(indexBase + ".stamp"));

  writeFile(docs_ / "zz_new.txt", "Ein neues Dokument. Es handelt von Gaerten und Baeumen.");
  fs::last_write_time(docs_ / "zz_new.txt", hourAgo);
  IndexOutcome second = build(state, observer, "03.01.2026 11:00:00");
  ASSERT_EQ(second.status, IndexStatus::kBuilt);
  EXPECT_EQ(second.documents, sampleCount_ + 1);
  EXPECT_EQ(second.reused, sampleCount_);
  EXPECT_EQ(second.fullBuildReason, "");
  const std::string incremental = snapshot(indexBase, "/none", false);

  IndexOutcome full = build(state, observer, "04.01.2026 11:00:00", nullptr, true);
  ASSERT_EQ(full.status, IndexStatus::kBuilt);
  EXPECT_EQ(full.reused, 0);
  EXPECT_EQ(full.fullBuildReason, "a full build was asked for");
  EXPECT_EQ(full.documents, sampleCount_ + 1);
  // Index files and stamp alike: nothing changed between the two builds.
  EXPECT_TRUE(snapshot(indexBase, "/none", false) == incremental);
  // The inverted slot file was made anew from them and fits them.
  Status why;
  EXPECT_TRUE(InvertedSlots::load(indexBase, &why).has_value()) << why.message();
}

TEST_F(WorkersTest, AMoveCutShortIsCompletedBeforeTheNextSearch) {
  FinderState state = startIndexMode();
  RecordingObserver observer;
  ASSERT_EQ(build(state, observer, "02.01.2026 11:00:00").status, IndexStatus::kBuilt);
  const std::string indexBase = indexBaseOf(docs_.string(), makeName());
  const fs::path added = docs_ / "zz_more.txt";
  fs::copy_file(docs_ / "en" / fs::directory_iterator(docs_ / "en")->path().filename(), added);
  // The third move fails: the record file and ".inh" are new, the rest still old.
  FaultyFileWriter::Plan plan;
  plan.failAtRename = 2;
  plan.pathFilter = makeName();
  FaultyFileWriter writer(plan);
  IndexOutcome outcome = build(state, observer, "03.01.2026 12:00:00", &writer);
  EXPECT_EQ(outcome.status, IndexStatus::kIndexFailed);
  ASSERT_TRUE(fs::exists(commitMarkerPath(indexBase)));

  SearchOutcome found = search(added, 100);
  EXPECT_EQ(found.indexProblem, "");
  ASSERT_FALSE(found.hits.empty());
  bool addedFound = false;
  for (const IndexHit& hit : found.hits) addedFound = addedFound || hit.path == added.string();
  EXPECT_TRUE(addedFound);  // the new index, whole
  EXPECT_FALSE(fs::exists(commitMarkerPath(indexBase)));
  EXPECT_FALSE(fs::exists(stagingBase(indexBase) + ".idx"));
}

}  // namespace
}  // namespace tessaly
