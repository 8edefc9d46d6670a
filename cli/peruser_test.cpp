// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of a system-wide install as an ordinary user sees it: the install root and the
// documents cannot be written, so the catalogue, the scratch files and the index go to
// the user's XDG folders, and nothing is written anywhere else. Run as the superuser,
// the programs run as "nobody", since permission bits do not stop the superuser.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "dbservices/dbname.h"
#include "dbservices/testsupport/dbsupport.h"
#include "platform/process.h"
#include "platform/testsupport/capture.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::writeFile;

const std::string kBinaryDir = TESSALY_BINARY_DIR;
constexpr const char* kNobody = "65534";

// Everything below a folder: each file with its bytes, each folder with an empty text.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    entries[entry.path().string()] = entry.is_directory() ? "" : "file:" + readFile(entry.path());
  }
  return entries;
}

// Takes every write permission away below `folder` and from the folder itself.
void makeReadOnly(const fs::path& folder) {
  const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    fs::permissions(entry.path(), write, fs::perm_options::remove);
  }
  fs::permissions(folder, write, fs::perm_options::remove);
}

// The lines of a text.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class PerUserStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto id = platform::runAndCapture("/usr/bin/id", {"id", "-u"});
    ASSERT_TRUE(id.has_value());
    superuser_ = id->standardOutput == "0\n";
    if (superuser_ && !fs::exists("/usr/bin/setpriv")) {
      GTEST_SKIP() << "run as the superuser without setpriv to run the programs as another user";
    }
    // The install root as a package leaves it: programs in DeskLore, no tmp folder.
    const fs::path program = root_ / "DeskLore";
    fs::create_directories(program);
    for (const char* built : {"cli/tessaly", "summarizer/Tessaly-Preview"}) {
      const fs::path from = fs::path(kBinaryDir) / built;
      ASSERT_TRUE(fs::exists(from)) << from;
      fs::copy_file(from, program / from.filename());
    }
    // A stand-in PDF converter: logs its output path, writes two sentences there.
    writeFile(program / "tescvpdf",
              "#!/bin/sh\n"
              "printf '%s\\n' \"$2\" >> \"$CONVERTER_LOG\"\n"
              "printf '<p>The annual report shows that the library lent more books than "
              "ever.</p><p>Most visitors came on rainy weekend afternoons.</p>' > \"$2\"\n");
    fs::permissions(program / "tescvpdf", fs::perms(0755));
    makeReadOnly(root_);

    fs::path samples = fs::path(TESSALY_SOURCE_DIR) / "samples" / "language";
    for (const char* language : {"de", "en"}) {
      fs::create_directories(docs_ / language);
      for (const auto& entry : fs::directory_iterator(samples / language)) {
        fs::copy_file(entry.path(), docs_ / language / entry.path().filename());
      }
    }
    writeFile(docs_ / "en" / "annual report.pdf", "%PDF-1.4");
    fs::create_directories(home_);
    fs::create_directories(scratch_.path() / "log");
    fs::permissions(scratch_.path() / "log", fs::perms(0777));
    giveToUser(home_);
    rootBefore_ = snapshot(root_);
  }

  // The scratch folder goes with everything in it, read-only folders too.
  void TearDown() override {
    std::error_code ignored;
    for (const fs::path& folder : {root_, docs_}) {
      if (!fs::exists(folder)) continue;
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
      for (auto it = fs::recursive_directory_iterator(folder, ignored);
           it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
  }

  // Lets the user the programs run as own `path` and what lies below it.
  void giveToUser(const fs::path& path) {
    if (superuser_) {
      ASSERT_EQ(platform::runAndWait("/bin/chown", {"chown", "-R",
                                                    std::string(kNobody) + ":" + kNobody,
                                                    path.string()}),
                0);
    }
  }

  platform::CapturedRun run(const std::string& program, const std::vector<std::string>& arguments) {
    std::string path = (root_ / "DeskLore" / program).string();
    std::vector<std::string> argv = {path};
    std::string started = path;
    if (superuser_) {
      started = "/usr/bin/setpriv";
      argv = {"setpriv", std::string("--reuid=") + kNobody, std::string("--regid=") + kNobody,
              "--clear-groups", "--", path};
    }
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = environment_;
    environment.push_back("TESSALY_ROOT=");
    environment.push_back("LC_ALL=C");
    environment.push_back("CONVERTER_LOG=" + converterLog());
    std::optional<platform::CapturedRun> result =
        platform::runAndCapture(started, argv, environment);
    EXPECT_TRUE(result.has_value());
    return result.value_or(platform::CapturedRun{});
  }

  std::string converterLog() const { return (scratch_.path() / "log" / "converter.log").string(); }
  // The scratch files the converter was given since the last call.
  std::vector<std::string> convertedInto() {
    std::vector<std::string> lines = linesOf(readFile(converterLog()));
    std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(logSeen_), lines.end());
    logSeen_ = lines.size();
    return fresh;
  }

  std::string dbName() const { return makeDbName(docs_.string()); }
  fs::path document() const { return docs_ / "de" / fs::directory_iterator(docs_ / "de")->path().filename(); }

  void expectNothingWrittenToTheRoot() { EXPECT_EQ(snapshot(root_), rootBefore_); }

  testing::ScratchFolder scratch_{"peruser"};
  fs::path root_ = scratch_.path() / "usr-lib-tessaly";
  fs::path docs_ = scratch_.path() / "docs";
  fs::path home_ = scratch_.path() / "home";
  bool superuser_ = false;
  std::vector<std::string> environment_;
  std::map<std::string, std::string> rootBefore_;
  std::size_t logSeen_ = 0;
};

TEST_F(PerUserStorageTest, ReadOnlyRootAndDocumentsWriteOnlyToTheXdgFolders) {
  const fs::path data = home_ / "data";
  const fs::path cache = home_ / "cache";
  const fs::path runtime = home_ / "run";
  fs::create_directories(runtime);
  giveToUser(home_);
  environment_ = {"HOME=" + home_.string(), "XDG_DATA_HOME=" + data.string(),
                  "XDG_CACHE_HOME=" + cache.string(), "XDG_RUNTIME_DIR=" + runtime.string()};
  const std::string scratchFolder = (runtime / "tessaly").string() + "/";
  const fs::path inPlace = docs_ / dbName();
  const fs::path cached = cache / "tessaly" / "index" / docs_.relative_path() / dbName();
  const std::vector<std::string> indexFiles = {dbName(), dbName() + ".inh", dbName() + ".idx",
                                               dbName() + ".vec", dbName() + ".wdx"};

  // The documents folder is the user's: the index lies in place, as it always did.
  giveToUser(docs_);
  auto index = run("tessaly", {"index", docs_.string()});
  ASSERT_EQ(index.status, 0) << index.standardError;
  EXPECT_NE(index.standardOutput.find("(" + inPlace.string() + ")"), std::string::npos)
      << index.standardOutput;
  const fs::path catalogue = data / "tessaly" / "dbdescription.xml";
  ASSERT_TRUE(fs::exists(catalogue));
  EXPECT_NE(readFile(catalogue).find("<link><![CDATA[" + docs_.string() + "]]></link>"),
            std::string::npos);
  for (const fs::path& made : {data / "tessaly", runtime / "tessaly"}) {
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }
  for (const std::string& output : convertedInto()) {
    EXPECT_EQ(output.rfind(scratchFolder, 0), 0u) << output;
  }
  std::map<std::string, std::string> builtInPlace;
  for (const std::string& name : indexFiles) {
    builtInPlace[name] = readFile(inPlace / name);
  }

  // Now the folder is read-only, as another user's or a system folder is. Its index
  // in place is still found.
  makeReadOnly(docs_);
  const auto docsBefore = snapshot(docs_);
  auto find = run("tessaly", {"find", document().string()});
  ASSERT_EQ(find.status, 0) << find.standardError;
  EXPECT_EQ(find.standardOutput.rfind("100\t" + document().string() + "\t", 0), 0u)
      << find.standardOutput;
  EXPECT_FALSE(fs::exists(cached));
  // The command line prints its hits from memory: no result file anywhere.
  EXPECT_FALSE(fs::exists(runtime / "tessaly" / "RankOutput.xml"));

  // A rebuild goes to the cache, byte for byte the index an in-place build writes.
  index = run("tessaly", {"index", docs_.string()});
  ASSERT_EQ(index.status, 0) << index.standardError;
  EXPECT_NE(index.standardOutput.find("(" + cached.string() + ")"), std::string::npos)
      << index.standardOutput;
  for (const std::string& name : indexFiles) {
    EXPECT_EQ(readFile(cached / name), builtInPlace[name]) << name;
  }
  find = run("tessaly", {"find", document().string()});
  ASSERT_EQ(find.status, 0) << find.standardError;
  EXPECT_EQ(find.standardOutput.rfind("100\t" + document().string() + "\t", 0), 0u);

  // Every converter's scratch file lies in the user's runtime folder and is gone again.
  const std::string pdf = (docs_ / "en" / "annual report.pdf").string();
  convertedInto();
  auto summary = run("Tessaly-Preview", {pdf, "-q"});
  ASSERT_EQ(summary.status, 0) << summary.standardError;
  EXPECT_NE(summary.standardOutput.find("The annual report shows that the library lent more"),
            std::string::npos)
      << summary.standardOutput;
  auto extract = run("tessaly", {"extract", pdf});
  ASSERT_EQ(extract.status, 0) << extract.standardError;
  EXPECT_EQ(extract.standardOutput,
            "The annual report shows that the library lent more books than ever.\n"
            "Most visitors came on rainy weekend afternoons.\n");
  auto findPdf = run("tessaly", {"find", pdf, "--threshold", "0"});
  ASSERT_EQ(findPdf.status, 0) << findPdf.standardError;
  const std::vector<std::string> outputs = convertedInto();
  ASSERT_EQ(outputs.size(), 3u);
  const char* patterns[] = {"tescv-", "extract-", "test-"};
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    EXPECT_EQ(outputs[i].rfind(scratchFolder + patterns[i], 0), 0u) << outputs[i];
    EXPECT_FALSE(fs::exists(outputs[i])) << outputs[i];
  }

  auto list = run("tessaly", {"list"});
  ASSERT_EQ(list.status, 0) << list.standardError;
  EXPECT_EQ(list.standardOutput.rfind(dbName() + "\t" + docs_.string() + "\t", 0), 0u);

  // Deleting the index takes the user's cached one and the cache folders it made, and
  // leaves the index in place, which is not this user's to delete.
  auto remove = run("tessaly", {"remove", dbName(), "--delete-index"});
  ASSERT_EQ(remove.status, 0) << remove.standardError;
  EXPECT_FALSE(fs::exists(cached));
  EXPECT_TRUE(fs::is_empty(cache / "tessaly" / "index"));
  EXPECT_EQ(snapshot(docs_), docsBefore);
  expectNothingWrittenToTheRoot();
}

TEST_F(PerUserStorageTest, UnsetVariablesFallBackToTheHomeFolders) {
  environment_ = {"HOME=" + home_.string(), "XDG_DATA_HOME=", "XDG_CACHE_HOME=",
                  "XDG_RUNTIME_DIR="};
  makeReadOnly(docs_);
  const auto docsBefore = snapshot(docs_);
  auto index = run("tessaly", {"index", docs_.string()});
  ASSERT_EQ(index.status, 0) << index.standardError;
  const fs::path cached =
      home_ / ".cache" / "tessaly" / "index" / docs_.relative_path() / dbName();
  EXPECT_TRUE(fs::exists(cached / dbName())) << index.standardOutput;
  EXPECT_TRUE(fs::exists(home_ / ".local" / "share" / "tessaly" / "dbdescription.xml"));
  const std::string scratchFolder = (home_ / ".cache" / "tessaly" / "tmp").string() + "/";
  const std::vector<std::string> outputs = convertedInto();
  ASSERT_FALSE(outputs.empty());
  for (const std::string& output : outputs) {
    EXPECT_EQ(output.rfind(scratchFolder, 0), 0u) << output;
  }
  auto find = run("tessaly", {"find", document().string()});
  ASSERT_EQ(find.status, 0) << find.standardError;
  EXPECT_EQ(find.standardOutput.rfind("100\t" + document().string() + "\t", 0), 0u)
      << find.standardOutput;
  EXPECT_FALSE(fs::exists(home_ / ".cache" / "tessaly" / "tmp" / "RankOutput.xml"));
  EXPECT_EQ(snapshot(docs_), docsBefore);
  expectNothingWrittenToTheRoot();
}

}  // namespace
}  // namespace tessaly
