// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of rebuilds that reuse the records of unchanged documents: after every kind of
// change the index equals a fresh full build byte for byte, records are really taken
// over (the stand-in converter counts its runs), and any doubt about the stamp means a
// full build with the same bytes.
#include "retrieval/indexreuse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "retrieval/buildindex.h"
#include "retrieval/testsupport/indexsupport.h"
#include "retrieval/indexcommit.h"
#include "platform/files.h"
#include "textextract/testsupport/stubconverter.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::IndexScratch;
using testing::readBytes;

// A corpus of folders, each handed to buildIndex as one list (so one reuse serves
// several calls), an index "db/db" rebuilt through staging files and the stamp, and a
// full build of the same corpus to compare it with.
class IndexReuseTest : public ::testing::Test {
  // Public: the cases of the tables below change the corpus through a reference.
 public:
  void SetUp() override {
    fs::create_directories(scratch_.path() / "db");
    // Converted documents are HTML already; the stand-in copies them and notes each run.
    testing::installStubConverter(scratch_.folder(), "tescvpdf", {"outputs", "copy"});
    write("a", "garten.txt", "Der Garten blueht im Mai. Die Rosen duften am Abend.");
    write("a", "reise.txt", "Die Reise fuehrt an das Meer. Wir fahren mit dem Zug.");
    write("a", "brot.txt", "Das Brot wird am Morgen gebacken. Der Teig ruht lange.");
    write("a", "bericht.pdf", "<p>Der Bericht nennt die Zahlen. Das Jahr war gut.</p>");
    write("b", "fluss.txt", "Der Fluss fliesst durch die Stadt. Die Bruecke ist alt.");
    write("b", "schule.pdf", "<p>Die Schule beginnt um acht. Die Kinder lernen lesen.</p>");
  }

  std::string folderPath(const std::string& folder) const {
    return (scratch_.path() / "docs" / folder).string();
  }
  std::string docPath(const std::string& folder, const std::string& name) const {
    return (fs::path(folderPath(folder)) / name).string();
  }

  // Writes a document dated an hour back (and a second later for every write), so that
  // every version has a time of its own and none lies close to a build's start.
  void write(const std::string& folder, const std::string& name, const std::string& text) {
    fs::create_directories(folderPath(folder));
    const std::string path = docPath(folder, name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1) +
                                  std::chrono::seconds(++writes_));
  }

  // The documents of every folder, folders and names in name order.
  std::vector<DocumentList> lists() const {
    std::vector<DocumentList> result;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(scratch_.path() / "docs")) {
      folders.push_back(entry.path());
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().string());
      }
      std::sort(names.begin(), names.end());
      DocumentList list;
      for (const std::string& name : names) {
        list.push_back({"", "", name, scratch_.file("convert.html")});
      }
      result.push_back(list);
    }
    return result;
  }

  struct Rebuild {
    int records = 0;
    int reused = 0;
    std::string fullBuildReason;
    int conversions = 0;  // runs of the converter
  };

  // Rebuilds "db/db" step by step: staging files, one buildIndex call per folder with
  // the reuse, the stamp, the commit.
  Rebuild rebuild(bool allowReuse = true) {
    platform::FileWriter& writer = platform::defaultFileWriter();
    const std::string base = indexBase();
    EXPECT_TRUE(startStagedIndex(writer, base).ok());
    Rebuild result;
    {
      IndexReuse reuse(writer, base, stagingBase(base), scratch_.folder(), allowReuse);
      result.fullBuildReason = reuse.fullBuildReason();
      for (const DocumentList& list : lists()) {
        BuildIndexReport report;
        buildIndex(scratch_.folder(), stagingBase(base), list, report, nullptr, 3, &reuse);
        EXPECT_TRUE(report.failure.ok());
        result.records += report.recordsWritten;
        result.reused += report.recordsReused;
      }
      EXPECT_EQ(reuse.reused(), result.reused);
      EXPECT_TRUE(reuse.writeStamp().ok());
    }
    EXPECT_TRUE(commitStagedIndex(writer, base).ok());
    result.conversions = takeConversions();
    return result;
  }

  // Builds the corpus from scratch into "full/db" and compares the five index files.
  void expectSameAsFullBuild(const std::string& what) {
    fs::remove_all(scratch_.path() / "full");
    fs::create_directories(scratch_.path() / "full");
    const std::string full = scratch_.file("full/db");
    for (const DocumentList& list : lists()) {
      BuildIndexReport report;
      buildIndex(scratch_.folder(), full, list, report);
    }
    takeConversions();
    for (const char* extension : kIndexFileExtensions) {
      EXPECT_TRUE(readBytes(indexBase() + extension) == readBytes(full + extension))
          << what << ": the index file '" << extension << "' differs from a full build";
    }
  }

  // Converter runs since the last call.
  int takeConversions() {
    const std::string log = scratch_.folder() + "tescvpdf.outputs";
    const std::string runs = readBytes(log);
    fs::remove(log);
    return static_cast<int>(std::count(runs.begin(), runs.end(), '\n'));
  }

  std::string indexBase() const { return scratch_.file("db/db"); }

  IndexScratch scratch_;
  int writes_ = 0;
};

TEST_F(IndexReuseTest, EveryKindOfChangeGivesTheBytesOfAFullBuildAndReusesTheRest) {
  const Rebuild first = rebuild();
  EXPECT_EQ(first.records, 6);
  EXPECT_EQ(first.reused, 0);
  EXPECT_EQ(first.fullBuildReason, "");  // no earlier index: nothing to explain
  EXPECT_EQ(first.conversions, 2);
  expectSameAsFullBuild("first build");

  // Each step changes the corpus as the step before left it.
  struct Step {
    const char* what;
    std::function<void(IndexReuseTest&)> change;
    int records;
    int reused;
    int conversions;
  };
  const Step steps[] = {
      {"nothing changed", [](IndexReuseTest&) {}, 6, 6, 0},
      {"modified, same size",
       [](IndexReuseTest& t) {
         t.write("a", "garten.txt", "Der Garten blueht im Juni. Die Nelken duften am Tag.");
       },
       6, 5, 0},
      {"modified, new size",
       [](IndexReuseTest& t) {
         t.write("a", "reise.txt", "Die Reise fuehrt in die Berge. Wir wandern lange bergauf.");
       },
       6, 5, 0},
      {"added", [](IndexReuseTest& t) { t.write("a", "apfel.txt", "Der Apfel ist rot. Er schmeckt suess."); },
       7, 6, 0},
      {"deleted", [](IndexReuseTest& t) { fs::remove(t.docPath("a", "brot.txt")); }, 6, 6, 0},
      {"renamed",
       [](IndexReuseTest& t) { fs::rename(t.docPath("b", "fluss.txt"), t.docPath("b", "strom.txt")); },
       6, 5, 0},
      {"folder added",
       [](IndexReuseTest& t) { t.write("c", "kirche.txt", "Die Kirche steht am Markt. Ihr Turm ist hoch."); },
       7, 6, 0},
      {"folder removed", [](IndexReuseTest& t) { fs::remove_all(t.folderPath("b")); }, 5, 5, 0},
      {"converted document modified",
       [](IndexReuseTest& t) {
         t.write("a", "bericht.pdf", "<p>Der Bericht nennt neue Zahlen. Das Jahr war besser.</p>");
       },
       5, 4, 1},
      {"converter program replaced",
       [](IndexReuseTest& t) {
         testing::installStubConverter(t.scratch_.folder(), "tescvpdf", {"outputs", "copy"});
         fs::last_write_time(t.scratch_.folder() + platform::programFileName("tescvpdf"),
                             fs::file_time_type::clock::now() - std::chrono::minutes(5));
       },
       5, 4, 1},
  };
  for (const Step& step : steps) {
    step.change(*this);
    const Rebuild result = rebuild();
    EXPECT_EQ(result.records, step.records) << step.what;
    EXPECT_EQ(result.reused, step.reused) << step.what;
    EXPECT_EQ(result.conversions, step.conversions) << step.what;
    EXPECT_EQ(result.fullBuildReason, "") << step.what;
    expectSameAsFullBuild(step.what);
  }
}

// Whatever makes the stamp untrustworthy, the rebuild reads every document and writes
// the bytes of a full build, and stamps them so the next rebuild reuses them again.
TEST_F(IndexReuseTest, AStampInDoubtMeansAFullBuildWithTheSameBytes) {
  struct Case {
    const char* what;
    std::function<void(IndexReuseTest&)> spoil;
    const char* reason;
    bool allowReuse = true;
  };
  auto rewrite = [](const std::string& path, const std::function<void(std::string&)>& edit) {
    std::string bytes = readBytes(path);
    edit(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  };
  const Case cases[] = {
      {"no stamp", [](IndexReuseTest& t) { fs::remove(t.indexBase() + ".stamp"); },
       "no stamp of an earlier build"},
      {"empty stamp", [&](IndexReuseTest& t) { rewrite(t.indexBase() + ".stamp", [](std::string& b) { b.clear(); }); },
       "no stamp of an earlier build"},
      {"truncated stamp",
       [&](IndexReuseTest& t) { rewrite(t.indexBase() + ".stamp", [](std::string& b) { b.resize(b.size() / 2); }); },
       "the stamp is damaged"},
      {"stamp of another program version",
       [&](IndexReuseTest& t) {
         rewrite(t.indexBase() + ".stamp", [](std::string& b) {
           IndexStamp stamp = *parseIndexStamp(b);
           stamp.inputs.program = "Tessaly 0.0.9, record version 2";
           b = formatIndexStamp(stamp);
         });
       },
       "the program or its language profile changed"},
      {"another language profile",
       [](IndexReuseTest& t) {
         std::ofstream(t.scratch_.folder() + "tessaly.de", std::ios::binary) << std::string(13004, '\1');
       },
       "the program or its language profile changed"},
      {"an index file changed since",
       [&](IndexReuseTest& t) { rewrite(t.indexBase() + ".vec", [](std::string& b) { b[b.size() / 2] ^= 1; }); },
       "the index files changed since they were stamped"},
      {"an index file cut short",
       [&](IndexReuseTest& t) { rewrite(t.indexBase() + ".idx", [](std::string& b) { b.resize(b.size() - 2); }); },
       "the index files changed since they were stamped"},
      {"the stamp of another index",
       [](IndexReuseTest& t) {
         // A DB with one document less: a stamp that is whole but describes other files.
         const std::string other = t.scratch_.file("other");
         fs::remove(t.docPath("a", "brot.txt"));
         t.rebuild();
         // Copied through streams: MinGW's copy_file refuses to overwrite.
         std::ofstream(other, std::ios::binary | std::ios::trunc) << readBytes(t.indexBase() + ".stamp");
         t.write("a", "brot.txt", "Das Brot wird am Morgen gebacken. Der Teig ruht lange.");
         t.rebuild();
         std::ofstream(t.indexBase() + ".stamp", std::ios::binary | std::ios::trunc) << readBytes(other);
       },
       "the index files changed since they were stamped"},
      {"a full build asked for", [](IndexReuseTest&) {}, "a full build was asked for", false},
  };
  for (const Case& c : cases) {
    fs::remove(scratch_.folder() + "tessaly.de");
    rebuild();  // a stamped index of the corpus as it stands
    ASSERT_EQ(rebuild().reused, 6) << c.what;
    c.spoil(*this);
    const Rebuild result = rebuild(c.allowReuse);
    EXPECT_EQ(result.fullBuildReason, c.reason) << c.what;
    EXPECT_EQ(result.reused, 0) << c.what;
    EXPECT_EQ(result.records, 6) << c.what;
    EXPECT_EQ(result.conversions, 2) << c.what;
    expectSameAsFullBuild(c.what);
    EXPECT_EQ(rebuild().reused, 6) << c.what << ": the full build is stamped again";
  }
}

// The old index cut short while the rebuild runs (its digests were checked at the
// start): the documents whose entries are gone are read anew, with the same result.
TEST_F(IndexReuseTest, OldEntriesThatCannotBeReadAreMadeAnew) {
  rebuild();
  platform::FileWriter& writer = platform::defaultFileWriter();
  const std::string base = indexBase();
  ASSERT_TRUE(startStagedIndex(writer, base).ok());
  IndexReuse reuse(writer, base, stagingBase(base), scratch_.folder(), true);
  ASSERT_EQ(reuse.fullBuildReason(), "");
  fs::resize_file(base, fs::file_size(base) / 2);
  int records = 0;
  for (const DocumentList& list : lists()) {
    BuildIndexReport report;
    buildIndex(scratch_.folder(), stagingBase(base), list, report, nullptr, 2, &reuse);
    records += report.recordsWritten;
  }
  ASSERT_TRUE(reuse.writeStamp().ok());
  ASSERT_TRUE(commitStagedIndex(writer, base).ok());
  EXPECT_EQ(records, 6);
  EXPECT_GT(reuse.reused(), 0);  // the first half of the record file was still there
  EXPECT_LT(reuse.reused(), 6);
  takeConversions();
  expectSameAsFullBuild("old record file cut short");
  EXPECT_EQ(rebuild().reused, 6);
}

// A document changed just before the build may change again within the same tick of a
// coarse file system clock without its time showing it: it is read again next time.
TEST_F(IndexReuseTest, ADocumentChangedRightBeforeTheBuildIsReadAgainNextTime) {
  const std::string recent = docPath("a", "garten.txt");
  fs::last_write_time(recent, fs::file_time_type::clock::now());
  rebuild();
  const Rebuild next = rebuild();
  EXPECT_EQ(next.reused, 5);
  EXPECT_EQ(next.records, 6);
  expectSameAsFullBuild("recent document");
}

}  // namespace
}  // namespace tessaly
