// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the finder's commands run as programs: index, find, list and remove end to
// end, their errors, a refused second build, damaged DBs, and builds killed at any
// moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

#include "converters/zip/testsupport/zipwriter.h"
#include "dbservices/catalogue.h"
#include "dbservices/dbname.h"
#include "dbservices/indexworker.h"
#include "dbservices/testsupport/dbsupport.h"
#include "platform/childprocess.h"
#include "platform/filelock.h"
#include "platform/process.h"
#include "platform/testsupport/capture.h"
#include "textextract/testsupport/extractsupport.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::ScratchFolder;
using testing::writeFile;

// Joined from a macro that must expand to a string literal, so the tests run the program in the
// build tree and not one that happens to be on the PATH.
const std::string kProgram = std::string(TESSALY_BINARY_DIR) + "/cli/tessaly";

// What one run of the program left: its exit status and the whole of both output streams. The
// status stays -1 until a run has set it. The tests below expect 0 for success, 1 for a command
// that could not be carried out and 2 for a wrong command line; a process ended by signal n counts
// as 128 + n.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Gives each test its own scratch folder with an empty install root and fresh copies of the sample
// documents under docs/de and docs/en. No DB exists when a test begins. The tests talk to the
// program through tessaly(), and read the catalogue and the index files directly to check what a
// command really left on disk.
class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps googletest from running the test body, so an unbuilt program
    // gives one plain message and not a row of odd statuses.
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
    // Only the root itself is made here. A test that needs DeskLore or tmp inside it before the
    // first build has to make that folder itself.
    fs::create_directories(root_.path() / "root");
    fs::path samples = fs::path(TESSALY_SOURCE_DIR) / "samples" / "language";
    for (const char* language : {"de", "en"}) {
      fs::create_directories(docs_ / language);
      // The samples are copied because the tests change, date and delete them, and because the
      // index folder is created inside the documents' folder. Counting the copies lets the tests
      // name the expected number without fixing how many samples there are.
      for (const auto& entry : fs::directory_iterator(samples / language)) {
        fs::copy_file(entry.path(), docs_ / language / entry.path().filename());
        ++documents_;
      }
    }
  }

  // Runs `tessaly arguments...` without a shell in between for the arguments;
  // TESSALY_ROOT is unset so only -t names the root.
  ProgramRun tessaly(const std::vector<std::string>& arguments, const fs::path& folder = {}) {
    // Both streams go to files with fixed names that each call writes anew, so two calls must not
    // run at the same time. A test that needs a build beside its searches starts that build with
    // platform::startProcess instead.
    std::string out = root_ / "out.txt";
    std::string err = root_ / "err.txt";
    // The word after the script is the shell's $0; out, err and dir become $1 to $3, and `shift 3`
    // leaves the program and its arguments as "$@". Because they travel as parameters and are not
    // pasted into the script, tabs, line breaks and quotes arrive unchanged. `exec` puts the
    // program in the shell's place, so the status is the program's own; 99 marks a failed cd.
    std::vector<std::string> argv = {
        "sh", "-c",
        "out=$1; err=$2; dir=$3; shift 3; cd \"$dir\" || exit 99; unset TESSALY_ROOT; "
        "exec \"$@\" >\"$out\" 2>\"$err\"",
        "sh", out, err, folder.empty() ? root_.path().string() : folder.string(), kProgram};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProgramRun run;
    run.status = platform::runAndWait("/bin/sh", argv);
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
  }

  // The value is attached to the option, so the root is one word and can stand anywhere in an
  // argument list, though it must come before a "--".
  std::string rootOption() const { return "-t" + (root_.path() / "root").string(); }
  std::string cataloguePath() const {
    return (root_.path() / "root" / "DeskLore" / "dbdescription.xml").string();
  }
  // The expected name is the parent folder's name, the folder's name and "mdx", joined by
  // underscores: for a scratch folder called s it is "s_docs_mdx". It is spelled out here and not
  // taken from makeDbName, so a change of the naming rule fails the tests that use it.
  std::string dbName() const { return root_.path().filename().string() + "_docs_mdx"; }

  // Must stay declared before docs_, whose initializer calls root_.path(); members are initialized
  // in the order of their declaration.
  ScratchFolder root_{"commands"};
  fs::path docs_ = root_.path() / "docs";
  int documents_ = 0;
};

// Follows one DB through its life. The steps build on each other: find and list need the index
// made first, and the last find needs the catalogue that remove has emptied.
TEST_F(CommandsTest, IndexFindListRemove) {
  ProgramRun index = tessaly({"index", docs_.string(), rootOption()});
  ASSERT_EQ(index.status, 0) << index.err;
  // rfind(text, 0) can match only at position 0, so comparing it with 0 means "starts with"; the
  // whole file uses this form. The 3 folders are docs, docs/de and docs/en. The comparison stops
  // at the opening parenthesis, and what follows it is not checked.
  EXPECT_EQ(index.out.rfind("indexed " + std::to_string(documents_) +
                                " documents from 3 folders into DB " + dbName() + " (",
                            0),
            0u)
      << index.out;
  EXPECT_EQ(index.err, "");  // no progress bar when standard error is no terminal

  // The order of a directory_iterator is unspecified, so this is whichever sample comes first.
  // What follows has to hold for each of them.
  fs::path document = docs_ / "en" / fs::directory_iterator(docs_ / "en")->path().filename();
  ProgramRun find = tessaly({"find", document.string(), rootOption()});
  ASSERT_EQ(find.status, 0) << find.err;
  // The query is itself one of the indexed documents, so it must head the list with the full vote
  // of 100.
  EXPECT_EQ(find.out.rfind("100\t" + document.string() + "\t", 0), 0u) << find.out;
  // The hits go from the search to the output without a result file on the way.
  EXPECT_FALSE(fs::exists(root_.path() / "root" / "tmp" / "RankOutput.xml"));

  // The threshold is inclusive: with 100 asked for, a hit of exactly 100 still has to be printed.
  ProgramRun strict = tessaly({"find", document.string(), "--threshold", "100", "--db", dbName(), rootOption()});
  ASSERT_EQ(strict.status, 0) << strict.err;
  EXPECT_EQ(strict.out.rfind("100\t" + document.string() + "\t", 0), 0u);

  ProgramRun list = tessaly({"list", rootOption()});
  ASSERT_EQ(list.status, 0);
  EXPECT_EQ(list.out.rfind(dbName() + "\t" + docs_.string() + "\t", 0), 0u) << list.out;

  ProgramRun remove = tessaly({"remove", dbName(), rootOption()});
  ASSERT_EQ(remove.status, 0) << remove.err;
  // The catalogue is read from disk here, so the check does not depend on what the program reports
  // about it.
  EXPECT_TRUE(readCatalogue(cataloguePath(), "/t").empty());
  EXPECT_TRUE(fs::exists(docs_ / dbName() / dbName()));  // the index files stay
  // The very command that succeeded above now has to fail with 1: an empty catalogue is an error
  // and not a search without hits.
  ProgramRun empty = tessaly({"find", document.string(), rootOption()});
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("no DB in the catalogue"), std::string::npos) << empty.err;
}

// A build leaves the inverted slot file beside the index; find prints the same lines
// with it, with a damaged one (named in a note) and without one (a DB of an older build).
TEST_F(CommandsTest, FindGivesTheSameHitsWithAFitADamagedAndNoInvertedSlotFile) {
  ProgramRun index = tessaly({"index", docs_.string(), rootOption()});
  ASSERT_EQ(index.status, 0) << index.err;
  const fs::path inverted = docs_ / dbName() / (dbName() + ".inv");
  ASSERT_TRUE(fs::exists(inverted));
  // A document with more than one hit, so the order of the hits is compared too.
  fs::path document;
  ProgramRun fit;
  // Searches for one document after another until the output has two lines or more. The first and
  // the last line break lie at different positions only then; with one line they are the same, and
  // with no output both are npos. The index folder lies inside docs_, so its files have to be
  // skipped.
  for (const auto& entry : fs::recursive_directory_iterator(docs_)) {
    if (!entry.is_regular_file() || entry.path().parent_path() == docs_ / dbName()) continue;
    fit = tessaly({"find", entry.path().string(), "--threshold", "0", rootOption()});
    document = entry.path();
    if (fit.status == 0 && fit.out.find('\n') != fit.out.rfind('\n')) break;
  }
  ASSERT_EQ(fit.status, 0) << fit.err;
  // Also catches the case where the loop ran to its end without finding a document with several
  // hits; without this the comparisons of order below would prove nothing.
  ASSERT_NE(fit.out.find('\n'), fit.out.rfind('\n')) << fit.out;
  EXPECT_EQ(fit.err.find("note"), std::string::npos) << fit.err;

  std::string bytes = readFile(inverted.string());
  // XOR with a value other than zero is certain to change the byte, and the file keeps its length.
  // The damage therefore cannot be noticed from the size alone.
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x41);
  writeFile(inverted.string(), bytes);
  ProgramRun damaged = tessaly({"find", document.string(), "--threshold", "0", rootOption()});
  ASSERT_EQ(damaged.status, 0) << damaged.err;
  // Damage to this file may cost a note on standard error but must not change a single byte of the
  // hits.
  EXPECT_EQ(damaged.out, fit.out);
  EXPECT_NE(damaged.err.find("note: " + inverted.string() + ": "), std::string::npos)
      << damaged.err;

  fs::remove(inverted);
  ProgramRun none = tessaly({"find", document.string(), "--threshold", "0", rootOption()});
  ASSERT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out, fit.out);
  // A missing file is an ordinary state, unlike a damaged one, so no note may appear.
  EXPECT_EQ(none.err.find("note"), std::string::npos) << none.err;
}

TEST_F(CommandsTest, Utf8AndUtf16CopiesFindTheirLatin1OriginalAt100) {
  ProgramRun index = tessaly({"index", docs_.string(), rootOption()});
  ASSERT_EQ(index.status, 0) << index.err;
  fs::create_directories(root_.path() / "copies");
  int checked = 0;
  for (const char* language : {"de", "en"}) {
    for (const auto& entry : fs::directory_iterator(docs_ / language)) {
      const std::string latin1 = readFile(entry.path().string());
      // Both copies carry the text of the same original in another encoding, so the search has to
      // arrive at the same words from different bytes.
      const std::pair<const char*, std::string> copies[] = {
          {"utf8-", testing::latin1AsUtf8(latin1)},
          {"utf16-", testing::latin1AsUtf16(latin1, true)},
      };
      for (const auto& [prefix, bytes] : copies) {
        fs::path copy = root_.path() / "copies" / (prefix + entry.path().filename().string());
        writeFile(copy, bytes);
        // The copies lie outside docs_, so the DB is named here and find does not have to fall
        // back to the first one of the catalogue.
        ProgramRun find = tessaly({"find", copy.string(), "--db", dbName(), rootOption()});
        ASSERT_EQ(find.status, 0) << find.err;
        // The expected path is that of the indexed Latin-1 original and not that of the copy that
        // was asked about.
        EXPECT_EQ(find.out.rfind("100\t" + entry.path().string() + "\t", 0), 0u)
            << copy << "\n" << find.out;
        ++checked;
      }
    }
  }
  // Each document must have been checked in both encodings. An empty folder would otherwise let
  // the loops pass without testing anything.
  EXPECT_EQ(checked, 2 * documents_);
}

TEST_F(CommandsTest, Utf8CopiesGiveTheIndexFilesOfTheirLatin1Originals) {
  // The sample documents as they are (ISO-8859-1) and as UTF-8, in folders whose names
  // have the same length, so that the index files differ at most in that name.
  const fs::path latin1Folder = root_.path() / "docsL";
  // "docsL" and "docsU" differ in one letter and have the same length. Stored paths and DB names
  // thus take the same number of bytes in both indexes, and no offset moves because of the name.
  const fs::path utf8Folder = root_.path() / "docsU";
  const fs::path samples = fs::path(TESSALY_SOURCE_DIR) / "samples" / "docs";
  for (const auto& entry : fs::recursive_directory_iterator(samples)) {
    if (!entry.is_regular_file()) continue;
    if (entry.path().parent_path().filename() == "utf8") {
      continue;  // the real UTF-8 samples have no Latin-1 original
    }
    const std::string bytes = readFile(entry.path().string());
    // The path below the samples folder is kept in both copies, so documents of different
    // subfolders with the same file name do not overwrite each other.
    const fs::path relative = fs::relative(entry.path(), samples);
    fs::create_directories((latin1Folder / relative).parent_path());
    fs::create_directories((utf8Folder / relative).parent_path());
    writeFile(latin1Folder / relative, bytes);
    writeFile(utf8Folder / relative, testing::latin1AsUtf8(bytes));
  }
  for (const fs::path& folder : {latin1Folder, utf8Folder}) {
    ProgramRun index = tessaly({"index", folder.string(), rootOption()});
    ASSERT_EQ(index.status, 0) << index.err;
  }
  const std::string latin1Db = root_.path().filename().string() + "_docsL_mdx";
  const std::string utf8Db = root_.path().filename().string() + "_docsU_mdx";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(latin1Folder / latin1Db)) {
    // The stamp notes each document's size and time, which the copies do not share; the
    // inverted slot file notes the times of the index files it was made from.
    if (entry.path().extension() == ".stamp" || entry.path().extension() == ".inv") continue;
    std::string expected = readFile(entry.path().string());
    // Rewrites each "docsL" in the expected bytes to "docsU": the letter L is 4 places after the
    // start of the match. Both names have 5 bytes, so the replacement is made in place and what
    // follows keeps its position.
    for (std::size_t at = 0; (at = expected.find("docsL", at)) != std::string::npos; ++at) {
      expected[at + 4] = 'U';
    }
    std::string name = entry.path().filename().string();
    // Relies on the file name containing "docsL", which holds because index files are named after
    // their DB. For another name find would give npos and replace would throw.
    name.replace(name.find("docsL"), 5, "docsU");
    EXPECT_EQ(readFile((utf8Folder / utf8Db / name).string()), expected) << name;
    ++compared;
  }
  // Guards against a loop that skipped everything and so compared nothing.
  EXPECT_GE(compared, 4);
}

TEST_F(CommandsTest, ErrorsNameWhatIsWrong) {
  fs::path document = docs_ / "de" / fs::directory_iterator(docs_ / "de")->path().filename();
  // One faulty command line with its expected exit status and a part of the expected message. Only
  // a part is compared, so the wording around it may change.
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  };
  const std::string root = rootOption();
  // These rows run before any DB is built, and the row for "no DB in the catalogue" depends on
  // that. Status 2 goes with a command line that is wrong in itself, 1 with a correct one that
  // cannot be carried out. "4x" shows that a number must fill the whole word, and a trailing
  // --jobs without a value is reported as an empty one.
  const Case cases[] = {
      {{"index", (docs_ / "none").string(), root}, 1, "no such folder"},
      {{"index", document.string(), root}, 1, " is a file, not a folder"},
      {{"index", root}, 2, "name one folder"},
      {{"index", docs_.string(), "--bogus", root}, 2, "unknown option '--bogus'"},
      {{"index", docs_.string(), "--jobs", "0", root}, 2, "from 1 to 256, not \"0\""},
      {{"index", docs_.string(), "--jobs=4x", root}, 2, "from 1 to 256, not \"4x\""},
      {{"index", docs_.string(), root, "--jobs"}, 2, "from 1 to 256, not \"\""},
      {{"index", docs_.string(), "-t", (docs_ / "none").string()}, 1, "install root is not a folder"},
      {{"index", docs_.string()}, 1, "no install root"},
      {{"find", (docs_ / "none.txt").string(), root}, 1, "cannot read the document"},
      {{"find", docs_.string(), root}, 1, "is a folder, not a document"},
      {{"find", document.string(), "--threshold", "101", root}, 2, "from 0 to 100"},
      {{"find", document.string(), "--threshold=-5", root}, 2, "from 0 to 100"},
      {{"find", document.string(), "--threshold", root}, 2, "from 0 to 100"},
      {{"find", document.string(), root}, 1, "no DB in the catalogue"},
      {{"remove", "nothing_mdx", root}, 1, "no DB named nothing_mdx"},
      {{"list", "extra", root}, 2, "takes no arguments"},
  };
  for (const Case& c : cases) {
    ProgramRun run = tessaly(c.arguments);
    // Printing arguments[1] needs at least two words in each row; keep that in mind when adding
    // one.
    EXPECT_EQ(run.status, c.status) << c.arguments[0] << " " << c.arguments[1];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // From here on a DB is needed, otherwise the next find would stop at the empty catalogue and not
  // reach the unknown name.
  ASSERT_EQ(tessaly({"index", docs_.string(), root}).status, 0);
  ProgramRun unknownDb = tessaly({"find", document.string(), "--db", "nope_mdx", root});
  EXPECT_EQ(unknownDb.status, 1);
  EXPECT_NE(unknownDb.err.find("no DB named nope_mdx"), std::string::npos);
  // Deletes the index but neither the documents' folder nor the catalogue entry. That state has
  // its own message, different from the one for a folder that is gone.
  fs::remove_all(docs_ / dbName());
  ProgramRun unbuilt = tessaly({"find", document.string(), root});
  EXPECT_EQ(unbuilt.status, 1);
  EXPECT_NE(unbuilt.err.find("has no index"), std::string::npos) << unbuilt.err;

  for (const char* command : {"index", "find", "list", "remove"}) {
    // Help is asked for without a root option and with TESSALY_ROOT unset, so it must not depend
    // on an install root.
    ProgramRun help = tessaly({command, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind(std::string("usage: tessaly ") + command, 0), 0u) << help.out;
  }
  // The commands that print fields say how they escape them, and offer JSON.
  for (const char* command : {"find", "list"}) {
    ProgramRun help = tessaly({command, "--help"});
    // The C++ literals are escaped once more: "\\\\" here stands for two backslashes in the help
    // text and "\\t" for a backslash and a t.
    for (const char* told : {"a backslash is written as \\\\", "a tab as \\t", "--json"}) {
      EXPECT_NE(help.out.find(told), std::string::npos) << command << ": " << told;
    }
  }
  ProgramRun version = tessaly({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("tessaly (Tessaly) ") + TESSALY_VERSION + "\n");
}

TEST_F(CommandsTest, ASecondBuildOfTheSameDbIsRefused) {
  // No build has run yet, so the folder for the lock file has to be made before the lock can be
  // taken.
  fs::create_directories(root_.path() / "root" / "tmp");
  // The test process plays the running build by holding the lock. It must compute the same path as
  // the program does, from the temporary folder and the index folder; with another path both would
  // go ahead side by side.
  std::optional<platform::FileLock> running = platform::FileLock::tryAcquire(buildLockPath(
      (root_.path() / "root" / "tmp").string(), indexFolderOf(docs_.string(), dbName())));
  ASSERT_TRUE(running.has_value());
  ProgramRun second = tessaly({"index", docs_.string(), rootOption()});
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("is being built by another process"), std::string::npos) << second.err;
  ProgramRun remove = tessaly({"remove", docs_.string(), rootOption()});
  EXPECT_EQ(remove.status, 1);  // not in the catalogue yet: nothing to remove
  // Gives the lock back. The same command that was refused a moment ago now has to succeed, so the
  // lock was the only obstacle.
  running.reset();
  EXPECT_EQ(tessaly({"index", docs_.string(), rootOption()}).status, 0);
  running = platform::FileLock::tryAcquire(buildLockPath(
      (root_.path() / "root" / "tmp").string(), indexFolderOf(docs_.string(), dbName())));
  // The DB is in the catalogue by now, so the refusal comes from the lock and not from an unknown
  // name. The entry must still be there afterwards.
  ProgramRun busyRemove = tessaly({"remove", dbName(), rootOption()});
  EXPECT_EQ(busyRemove.status, 1);
  EXPECT_NE(busyRemove.err.find("is being built"), std::string::npos) << busyRemove.err;
  EXPECT_EQ(readCatalogue(cataloguePath(), "/t").size(), 1u);
}

TEST_F(CommandsTest, RemoveDeleteIndexDeletesOnlyTheIndexFilesAndNeverDuringABuild) {
  ASSERT_EQ(tessaly({"index", docs_.string(), rootOption()}).status, 0);
  const fs::path indexFolder = docs_ / dbName();
  // What a killed build leaves, and a file of the user's that happens to lie there.
  writeFile(indexFolder / (dbName() + ".building.idx"), "staged");
  writeFile(indexFolder / (dbName() + ".commit"), "");
  writeFile(indexFolder / "notes.txt", "mine");
  // The seven files of a finished build. Together with the .building.idx and .commit files written
  // above they make the 9 files that the remove command reports further down; notes.txt belongs to
  // neither group and is not counted.
  const std::set<std::string> indexFiles = {dbName(),          dbName() + ".inh",
                                            dbName() + ".idx", dbName() + ".vec",
                                            dbName() + ".wdx", dbName() + ".stamp",
                                            dbName() + ".inv"};
  // Checks the list against a real build first, so that a file missing after the removal was
  // certainly there before it.
  for (const std::string& name : indexFiles) {
    ASSERT_TRUE(fs::exists(indexFolder / name)) << name;
  }

  std::optional<platform::FileLock> running = platform::FileLock::tryAcquire(buildLockPath(
      (root_.path() / "root" / "tmp").string(), indexFolderOf(docs_.string(), dbName())));
  ASSERT_TRUE(running.has_value());
  ProgramRun busy = tessaly({"remove", dbName(), "--delete-index", rootOption()});
  EXPECT_EQ(busy.status, 1);
  EXPECT_NE(busy.err.find("is being built"), std::string::npos) << busy.err;
  // A refused removal must leave nothing half done: the entry and the index files are both still
  // in place.
  EXPECT_EQ(readCatalogue(cataloguePath(), "/t").size(), 1u);
  EXPECT_TRUE(fs::exists(indexFolder / dbName()));
  running.reset();

  ProgramRun remove = tessaly({"remove", dbName(), "--delete-index", rootOption()});
  ASSERT_EQ(remove.status, 0) << remove.err;
  // 9 is 7 files of the index plus 2 leftovers of a killed build. The whole line is compared, so a
  // miscount shows even when the right files were deleted.
  EXPECT_EQ(remove.out, "removed DB " + dbName() + " of " + docs_.string() +
                            " and deleted its 9 index files in " + indexFolder.string() + "\n");
  EXPECT_TRUE(readCatalogue(cataloguePath(), "/t").empty());
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(indexFolder)) {
    left.insert(entry.path().filename().string());
  }
  // The folder is compared as a whole set. That catches a leftover index file as well as a deleted
  // notes.txt.
  EXPECT_EQ(left, std::set<std::string>{"notes.txt"});
  int documents = 0;
  for (const auto& entry : fs::recursive_directory_iterator(docs_)) {
    // The condition is a bool that adds 0 or 1, so this counts the regular files outside the index
    // folder. notes.txt lies inside it and does not disturb the comparison with documents_.
    documents += entry.is_regular_file() && entry.path().parent_path() != indexFolder;
  }
  EXPECT_EQ(documents, documents_);

  // Without the stray file the emptied index folder goes too.
  ASSERT_EQ(tessaly({"index", docs_.string(), rootOption()}).status, 0);
  fs::remove(indexFolder / "notes.txt");
  // Here the DB is given by its folder and above by its name; both ways must lead to the same
  // deletion.
  ProgramRun again = tessaly({"remove", docs_.string(), "--delete-index", rootOption()});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_FALSE(fs::exists(indexFolder));
  EXPECT_TRUE(fs::is_directory(docs_ / "de"));

  // Plain remove keeps the index files, as it always did.
  ASSERT_EQ(tessaly({"index", docs_.string(), rootOption()}).status, 0);
  ProgramRun keep = tessaly({"remove", dbName(), rootOption()});
  ASSERT_EQ(keep.status, 0) << keep.err;
  EXPECT_NE(keep.out.find("are kept"), std::string::npos) << keep.out;
  EXPECT_TRUE(fs::exists(indexFolder / dbName()));
}

TEST_F(CommandsTest, SearchesDuringRebuildsNeverCrashOrReadTornHits) {
  ASSERT_EQ(tessaly({"index", docs_.string(), rootOption()}).status, 0);
  fs::path document = docs_ / "de" / fs::directory_iterator(docs_ / "de")->path().filename();
  int searches = 0;
  int answered = 0;
  for (int round = 0; round < 6; ++round) {
    // The build runs beside the searches, so it is started directly and not through tessaly(),
    // whose output files the searches are using. The argument list here includes the program's own
    // name as its first word.
    long builder = platform::startProcess(kProgram, {"tessaly", "index", docs_.string(), rootOption()});
    ASSERT_GT(builder, 0);
    for (int i = 0; i < 3; ++i) {
      ProgramRun find = tessaly({"find", document.string(), "--threshold", "0", rootOption()});
      ++searches;
      // 1 is a clean refusal (the index folder was just emptied); a crash would be >= 128.
      ASSERT_TRUE(find.status == 0 || find.status == 1) << find.status << " " << find.err;
      if (find.status == 0) {
        ++answered;
        std::istringstream lines(find.out);
        for (std::string line; std::getline(lines, line);) {
          std::size_t tab = line.find('\t');
          ASSERT_NE(tab, std::string::npos) << line;
          // The vote is the text before the first tab. A number outside 0 to 100, or a path that
          // does not begin with the documents' folder, would show that a search had mixed bytes of
          // two builds.
          int vote = std::stoi(line.substr(0, tab));
          EXPECT_TRUE(vote >= 0 && vote <= 100) << line;
          EXPECT_EQ(line.compare(tab + 1, docs_.string().size(), docs_.string()), 0) << line;
        }
      }
    }
    // The build has to be finished before the next round starts one, because a second build of the
    // same DB is refused while the first holds its lock.
    EXPECT_EQ(platform::waitProcess(builder), 0);
  }
  // How many searches are answered depends on timing, so the numbers are printed and not asserted.
  std::printf("%d searches during rebuilds, %d answered with hits or none\n", searches, answered);
}

// Lines "vote<TAB>path<TAB>summary" of a find: the paths.
std::vector<std::string> hitPaths(const std::string& out) {
  // For "100<TAB>/d/a.txt<TAB>Text" the tabs are at 3 and 12, and substr(4, 8) is the path. Lines
  // with fewer than two tabs are left out. The paths stay escaped as the command printed them.
  std::vector<std::string> paths;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::size_t first = line.find('\t');
    std::size_t second = line.find('\t', first + 1);
    if (first != std::string::npos && second != std::string::npos) {
      paths.push_back(line.substr(first + 1, second - first - 1));
    }
  }
  return paths;
}

TEST_F(CommandsTest, FindSearchesTheDbWhoseFolderHoldsTheDocument) {
  // The English folder is indexed first and so leads the catalogue. A search that simply took the
  // first DB would give English paths and fail below.
  ASSERT_EQ(tessaly({"index", (docs_ / "en").string(), rootOption()}).status, 0);
  ASSERT_EQ(tessaly({"index", (docs_ / "de").string(), rootOption()}).status, 0);
  fs::path document = docs_ / "de" / fs::directory_iterator(docs_ / "de")->path().filename();

  // No --db: the DB of the document's own folder, not the first of the catalogue.
  ProgramRun chosen = tessaly({"find", document.string(), "--threshold", "0", rootOption()});
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  std::vector<std::string> paths = hitPaths(chosen.out);
  ASSERT_FALSE(paths.empty()) << chosen.out;
  EXPECT_EQ(paths[0], document.string());
  for (const std::string& path : paths) {
    // The slash at the end of the prefix matters: without it a folder whose name merely begins
    // with "de" would pass too.
    EXPECT_EQ(path.rfind((docs_ / "de").string() + "/", 0), 0u) << path;
  }
}

TEST_F(CommandsTest, FindTakesRelativeDbFoldersAndNamesTheDbItSearches) {
  ASSERT_EQ(tessaly({"index", (docs_ / "en").string(), rootOption()}).status, 0);
  ASSERT_EQ(tessaly({"index", (docs_ / "de").string(), rootOption()}).status, 0);
  fs::path document = docs_ / "de" / fs::directory_iterator(docs_ / "de")->path().filename();
  const std::string deName = makeDbName((docs_ / "de").string());
  ProgramRun chosen =
      tessaly({"find", document.string(), "--threshold", "0", "--db", deName, rootOption()});
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  // These hits, found with the DB given by name, are the measure for each spelling of the folder
  // in the loop below.
  std::vector<std::string> paths = hitPaths(chosen.out);
  ASSERT_FALSE(paths.empty());

  // --db takes the folder relative to the current one and with a separator at its end.
  for (const std::string& folder : {std::string("de"), std::string("de/"), std::string("./de//"),
                                    (docs_ / "de").string() + "/"}) {
    // The second argument makes docs_ the current folder of the run. "de", "de/" and "./de//" can
    // be resolved only from there.
    ProgramRun relative =
        tessaly({"find", document.string(), "--threshold", "0", "--db", folder, rootOption()}, docs_);
    EXPECT_EQ(relative.status, 0) << folder << ": " << relative.err;
    EXPECT_EQ(hitPaths(relative.out), paths) << folder;
  }

  // The DB searched is named on standard error, piped as well as on a terminal.
  EXPECT_EQ(chosen.err, "tessaly find: searching the DB " + deName + " of " +
                            (docs_ / "de").string() + "\n");
  // script takes the command as one string and hands it to a shell, so the paths are put in single
  // quotes here and must not contain one themselves. The hits are sent to /dev/null inside that
  // string, which leaves standard error as the only stream on the terminal.
  std::string command = "unset TESSALY_ROOT; '" + kProgram + "' find '" + document.string() +
                        "' --db " + deName + " '" + rootOption() + "'";
  ProgramRun terminal;
  std::string typescript = root_ / "terminal.txt";
  // script(1) runs the command on a pseudo-terminal and copies what it shows into the
  // typescript file (and to its own output, which is dropped here).
  terminal.status = platform::runAndWait(
      "/bin/sh", {"sh", "-c", "script -qec \"$1\" \"$2\" >/dev/null", "sh", command + " >/dev/null",
                  typescript});
  ASSERT_EQ(terminal.status, 0);
  std::string shown = readFile(typescript);
  // Looks for the sentence without its line end, since a pseudo-terminal commonly turns "\n" into
  // "\r\n".
  EXPECT_NE(shown.find("searching the DB " + deName + " of " + (docs_ / "de").string()),
            std::string::npos)
      << shown;
}

// One line of `find` output with the position of its DB in the catalogue and its own.
struct MergedLine {
  int vote;
  std::size_t db;
  std::size_t position;
  std::string line;
};

// Builds the expected output from separate searches, one for each DB still there, and then demands
// the same bytes from a single search with --all.
TEST_F(CommandsTest, FindAllMergesTheHitsOfEveryDbByVoteAndSkipsADbWhoseFolderIsGone) {
  const fs::path gone = root_.path() / "gone";
  fs::create_directories(gone);
  fs::copy_file(docs_ / "en" / "03-weather.txt", gone / "weather.txt");
  // The order fixes the catalogue: en, gone, de. The DB that disappears lies between the two
  // others, so skipping it must not end the search early.
  for (const fs::path& folder : {docs_ / "en", gone, docs_ / "de"}) {
    ASSERT_EQ(tessaly({"index", folder.string(), rootOption()}).status, 0) << folder;
  }
  // Done after the builds, so the catalogue still lists the DB while its documents and its index
  // files no longer exist.
  fs::remove_all(gone);
  const Catalogue catalogue = readCatalogue(cataloguePath(), "/t");
  ASSERT_EQ(catalogue.size(), 3u);
  const std::string document = (docs_ / "en" / "03-weather.txt").string();

  // What each DB gives alone, merged: by vote, equal votes in catalogue order and then
  // in the DB's own order.
  std::vector<MergedLine> expected;
  for (std::size_t db = 0; db < catalogue.size(); ++db) {
    if (catalogue[db].link == gone.string()) continue;
    ProgramRun alone = tessaly(
        {"find", document, "--threshold", "0", "--db", catalogue[db].link, rootOption()});
    ASSERT_EQ(alone.status, 0) << alone.err;
    std::istringstream lines(alone.out);
    std::size_t position = 0;
    for (std::string line; std::getline(lines, line); ++position) {
      // stoi reads the leading digits and stops at the tab: a line that begins with "87<TAB>"
      // gives 87. The line itself is kept unchanged for the comparison.
      expected.push_back({std::stoi(line), db, position, line});
    }
  }
  // The votes are swapped between the two tuples, which sorts them downwards while DB and position
  // go upwards. Written as (vote, db, position), (90, 2, 0) comes before (80, 0, 0), and (90, 0,
  // 1) comes before (90, 2, 0).
  std::sort(expected.begin(), expected.end(), [](const MergedLine& a, const MergedLine& b) {
    return std::tie(b.vote, a.db, a.position) < std::tie(a.vote, b.db, b.position);
  });
  std::string expectedOut;
  for (const MergedLine& line : expected) expectedOut += line.line + "\n";
  // Hits of both DBs, so the merge has something to order.
  ASSERT_GT(expected.size(), 4u);

  ProgramRun all = tessaly({"find", document, "--threshold", "0", "--all", rootOption()});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out, expectedOut);
  const std::string goneName = makeDbName(gone.string());
  EXPECT_NE(all.err.find("tessaly find: skipping the DB " + goneName + ": its folder " +
                         gone.string() + " is gone\n"),
            std::string::npos)
      << all.err;
  // Three DBs are in the catalogue and one of them is skipped, which leaves 2.
  EXPECT_NE(all.err.find("searched 2 DBs"), std::string::npos) << all.err;

  // JSON: each hit names its DB.
  ProgramRun json =
      tessaly({"find", document, "--threshold", "100", "--all", "--json", rootOption()});
  ASSERT_EQ(json.status, 0) << json.err;
  const std::string enName = makeDbName((docs_ / "en").string());
  // With --all there is no "db" object beside the document and threshold, because the hits can
  // come from different DBs. Each hit carries its own instead, as the next check shows.
  EXPECT_EQ(json.out.rfind("{\"document\":\"" + document + "\",\"threshold\":100,\"hits\":[{"
                           "\"vote\":100,\"path\":\"" + document + "\",\"summary\":\"",
                           0),
            0u)
      << json.out;
  EXPECT_NE(json.out.find("\"db\":{\"name\":\"" + enName + "\",\"folder\":\"" +
                          (docs_ / "en").string() + "\"}}"),
            std::string::npos)
      << json.out;

  // --db and --all ask for two different things.
  ProgramRun both =
      tessaly({"find", document, "--all", "--db", catalogue[0].name, rootOption()});
  // The contradiction lies in the command line itself, so it has the status of a usage error.
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("--db and --all exclude each other"), std::string::npos) << both.err;
}

TEST_F(CommandsTest, FindShowsTheStoredSentenceWithItsApostropheCommaAndAccent) {
  const fs::path folder = root_.path() / "cafe";
  fs::create_directories(folder);
  // ISO-8859-1, as the sample documents are.
  const std::string sentence =
      "Gutenberg's invention of the printing press was shown at the Caf\xe9 Sperl, where "
      "the printers of the old town met every week.";
  // The accented letter is the single byte E9 here. The hex escape ends at the blank that follows
  // it; a letter from a to f in that place would be read as part of the number.
  writeFile(folder / "sperl.txt", sentence + "\n");
  ASSERT_EQ(tessaly({"index", folder.string(), rootOption()}).status, 0);
  const std::string document = (folder / "sperl.txt").string();

  ProgramRun json = tessaly({"find", document, "--threshold", "100", "--json", rootOption()});
  ASSERT_EQ(json.status, 0) << json.err;
  // The same letter has to appear in JSON as the two UTF-8 bytes C3 A9. The apostrophe and the
  // comma must come through as they are.
  EXPECT_NE(json.out.find("\"summary\":\"Gutenberg's invention of the printing press was shown "
                          "at the Caf\xC3\xA9 Sperl, where the printers"),
            std::string::npos)
      << json.out;
  ProgramRun text = tessaly({"find", document, "--threshold", "100", rootOption()});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out.rfind("100\t" + document + "\tGutenberg's invention", 0), 0u) << text.out;
  // For the plain form only the text on both sides of the accented word is checked, so this test
  // does not fix how the letter itself is written there.
  EXPECT_NE(text.out.find(" Sperl, where"), std::string::npos) << text.out;
}

TEST_F(CommandsTest, FindNamesTheDbItFellBackToAndSaysWhenNothingWasFound) {
  ASSERT_EQ(tessaly({"index", (docs_ / "en").string(), rootOption()}).status, 0);
  ASSERT_EQ(tessaly({"index", (docs_ / "de").string(), rootOption()}).status, 0);
  const std::string enName = makeDbName((docs_ / "en").string());
  // A German document outside both DBs' folders: the first DB of the catalogue, the
  // English one, is searched, and no English document is a copy of it.
  const fs::path outside = root_.path() / "elsewhere" / "brief.txt";
  // The query is put into a folder that no DB covers, which forces find to fall back.
  fs::create_directories(outside.parent_path());
  fs::copy_file(docs_ / "de" / "03-wetter.txt", outside);
  ProgramRun fallback = tessaly({"find", outside.string(), "--threshold", "100", rootOption()});
  EXPECT_EQ(fallback.status, 0) << fallback.err;
  // Finding nothing is a success with status 0. Standard output stays empty for a script to read,
  // and the explanation goes to standard error.
  EXPECT_EQ(fallback.out, "");
  EXPECT_EQ(fallback.err,
            "tessaly find: no DB's folder holds " + outside.string() +
                "; searching the first DB of the catalogue, " + enName + " of " +
                (docs_ / "en").string() +
                " (--db chooses another)\n"
                "tessaly find: no hits: no document of the DB " + enName +
                " has a vote of 100 or more\n");

  // The JSON form tells how the DB was chosen; its hits are an empty list.
  ProgramRun json =
      tessaly({"find", "--json", outside.string(), "--threshold", "100", rootOption()});
  EXPECT_EQ(json.status, 0) << json.err;
  // "chosen" tells a program what the note on standard error tells a person: "first" means that no
  // DB's folder held the document. The whole output is compared, so an added field fails here.
  EXPECT_EQ(json.out, "{\"document\":\"" + outside.string() + "\",\"db\":{\"name\":\"" + enName +
                          "\",\"folder\":\"" + (docs_ / "en").string() +
                          "\",\"chosen\":\"first\"},\"threshold\":100,\"hits\":[]}\n");
}

TEST_F(CommandsTest, ADbWhoseFolderIsGoneIsMarkedAndFindOffersToRemoveIt) {
  const fs::path gone = root_.path() / "gone";
  // Without the recursive option, copying a directory creates the target and copies the files
  // directly in it.
  fs::copy(docs_ / "en", gone);
  ASSERT_EQ(tessaly({"index", gone.string(), rootOption()}).status, 0);
  ASSERT_EQ(tessaly({"index", (docs_ / "de").string(), rootOption()}).status, 0);
  const std::string goneName = makeDbName(gone.string());
  const std::string deName = makeDbName((docs_ / "de").string());
  fs::remove_all(gone);  // the index files lay inside and went with it

  // By name, and as the first DB of the catalogue for a document outside every folder.
  const fs::path outside = root_.path() / "query.txt";
  fs::copy_file(docs_ / "en" / "03-weather.txt", outside);
  // Two ways to arrive at the same missing folder. The first names the DB, although the document
  // lies in another DB's folder; the second names none and falls back to the first of the
  // catalogue, which is the missing one because it was indexed first.
  const std::vector<std::string> searches[] = {
      {"find", (docs_ / "de" / "03-wetter.txt").string(), "--db", goneName, rootOption()},
      {"find", outside.string(), rootOption()},
  };
  for (const std::vector<std::string>& search : searches) {
    ProgramRun find = tessaly(search);
    EXPECT_EQ(find.status, 1) << search[1];
    EXPECT_EQ(find.out, "");
    EXPECT_NE(find.err.find("tessaly find: the folder " + gone.string() + " of the DB " +
                            goneName + " is gone; 'tessaly remove " + goneName +
                            "' takes the DB out of the catalogue\n"),
              std::string::npos)
        << find.err;
    // The word "index" must not occur at all, so that the reader is not told about a missing index
    // when the whole folder is gone.
    EXPECT_EQ(find.err.find("index"), std::string::npos) << find.err;
  }

  ProgramRun list = tessaly({"list", rootOption()});
  ASSERT_EQ(list.status, 0) << list.err;
  const Catalogue catalogue = readCatalogue(cataloguePath(), "/t");
  ASSERT_EQ(catalogue.size(), 2u);
  // The mark is a fourth field that only the line of the missing folder has; the other line ends
  // after its date. The dates depend on when the builds ran, so they are taken from the catalogue.
  EXPECT_EQ(list.out, goneName + "\t" + gone.string() + "\t" + catalogue[0].date +
                          "\tfolder gone\n" + deName + "\t" + (docs_ / "de").string() + "\t" +
                          catalogue[1].date + "\n");
  EXPECT_NE(list.err.find("the folder of 1 DB is gone"), std::string::npos) << list.err;
  ProgramRun json = tessaly({"list", "--json", rootOption()});
  ASSERT_EQ(json.status, 0) << json.err;
  // Here the state is a true or false that both entries carry, so a program need not look for an
  // absent field.
  EXPECT_EQ(json.out, "{\"catalogue\":\"" + cataloguePath() + "\",\"dbs\":[{\"name\":\"" +
                          goneName + "\",\"folder\":\"" + gone.string() + "\",\"date\":\"" +
                          catalogue[0].date + "\",\"folderExists\":false},{\"name\":\"" +
                          deName + "\",\"folder\":\"" + (docs_ / "de").string() +
                          "\",\"date\":\"" + catalogue[1].date + "\",\"folderExists\":true}]}\n");

  // What find offered does it.
  ASSERT_EQ(tessaly({"remove", goneName, rootOption()}).status, 0);
  // With the entry removed, both the mark and the warning on standard error must have disappeared.
  ProgramRun after = tessaly({"list", rootOption()});
  EXPECT_EQ(after.out.find("folder gone"), std::string::npos) << after.out;
  EXPECT_EQ(after.err, "");
}

// A tab-separated field read back: \\ \t \n \r and \xHH to their bytes.
std::string unescapeField(const std::string& field) {
  // Undoes the escaping so that printed fields can be compared with real paths. It goes from left
  // to right and takes in each backslash together with the character after it; two backslashes
  // followed by a t therefore become one backslash and a t, and not a backslash and a tab.
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash that ends the field has nothing to escape and is copied as it stands, which also
    // keeps the next read inside the string.
    if (field[i] != '\\' || i + 1 >= field.size()) {
      out += field[i];
      continue;
    }
    const char escape = field[++i];
    // Needs two more characters after the x. For "\x41" it reads 41 as a hexadecimal number and
    // gives the letter A; moving on by 2, plus the loop's own step, passes both digits.
    if (escape == 'x' && i + 2 < field.size()) {
      out += static_cast<char>(std::stoi(field.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      // Any other escaped character stands for itself, which is how a doubled backslash becomes a
      // single one.
      out += escape == 't' ? '\t' : escape == 'n' ? '\n' : escape == 'r' ? '\r' : escape;
    }
  }
  return out;
}

TEST_F(CommandsTest, FindAndListKeepNamesWithTabsLineBreaksAndOtherBytesApart) {
  // A folder whose name holds a tab (so does its DB name), and five copies of one
  // document under names a script would trip over; one name is not UTF-8.
  const fs::path folder = root_.path() / "odd\tdocs";
  fs::create_directories(folder);
  const std::string text = readFile(docs_ / "en" / "03-weather.txt");
  // The first name holds a real tab, the third a backslash followed by the letter t. Only if the
  // backslash is escaped as well can a reader tell these two apart.
  const std::vector<std::string> names = {"a\tb.txt", "line\nbreak.txt", "back\\t-slash.txt",
                                          "K\xF6ln.txt", "plain.txt"};
  std::set<std::string> paths;
  for (const std::string& name : names) {
    writeFile(folder / name, text);
    paths.insert((folder / name).string());
  }
  ProgramRun index = tessaly({"index", folder.string(), rootOption()});
  ASSERT_EQ(index.status, 0) << index.err;
  const std::string query = (folder / "plain.txt").string();

  ProgramRun find = tessaly({"find", query, "--threshold", "0", rootOption()});
  ASSERT_EQ(find.status, 0) << find.err;
  std::set<std::string> found;
  std::istringstream lines(find.out);
  for (std::string line; std::getline(lines, line);) {
    // Exactly two tabs means three fields. A tab printed raw inside a path would raise the count,
    // and a raw line break would cut the line in two.
    ASSERT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    // The files all hold the same text, so each one must reach 100 although the threshold would
    // let weaker hits through.
    EXPECT_EQ(line.substr(0, first), "100") << line;
    found.insert(unescapeField(line.substr(first + 1, second - first - 1)));
  }
  // Comparing sets after undoing the escapes proves that the names survive the way out and back,
  // whatever the order of equal votes.
  EXPECT_EQ(found, paths) << find.out;
  EXPECT_NE(find.out.find("\t" + root_.path().string() + "/odd\\tdocs/back\\\\t-slash.txt\t"),
            std::string::npos)
      << find.out;

  // JSON: valid UTF-8 with every control character escaped; the name that is not UTF-8
  // has its byte read as ISO-8859-1.
  ProgramRun json = tessaly({"find", query, "--threshold", "0", "--json", rootOption()});
  ASSERT_EQ(json.status, 0) << json.err;
  // Has to stop the test, because back() on an empty string is undefined.
  ASSERT_FALSE(json.out.empty());
  EXPECT_EQ(json.out.back(), '\n');
  // The last byte, the closing line break, is left out of the loop. The cast is needed because
  // bytes from 0x80 on are negative where char is signed and would seem smaller than 0x20.
  for (std::size_t i = 0; i + 1 < json.out.size(); ++i) {
    EXPECT_GE(static_cast<unsigned char>(json.out[i]), 0x20) << i << ": " << json.out;
  }
  const std::string jsonFolder = root_.path().string() + "/odd\\tdocs/";
  for (const char* name : {"a\\tb.txt", "line\\nbreak.txt", "back\\\\t-slash.txt",
                           "K\xC3\xB6ln.txt", "plain.txt"}) {
    EXPECT_NE(json.out.find("{\"vote\":100,\"path\":\"" + jsonFolder + name + "\",\"summary\":\""),
              std::string::npos)
        << name << "\n" << json.out;
  }
  // The lone byte F6 would make the output invalid as UTF-8; it has to come out as C3 B6.
  EXPECT_EQ(json.out.find('\xF6'), std::string::npos);

  // Hides the fixture's dbName() inside this test. The tab is already written as a backslash and a
  // t, and since both output forms write it so, one string serves for both checks.
  const std::string dbName = root_.path().filename().string() + "_odd\\tdocs_mdx";
  ProgramRun list = tessaly({"list", rootOption()});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out.rfind(dbName + "\t" + root_.path().string() + "/odd\\tdocs\t", 0), 0u)
      << list.out;
  ProgramRun listJson = tessaly({"list", "--json", rootOption()});
  const std::string jsonLink = root_.path().string() + "/odd\\tdocs";
  EXPECT_NE(listJson.out.find("{\"name\":\"" + dbName + "\",\"folder\":\"" + jsonLink + "\","),
            std::string::npos)
      << listJson.out;
}

TEST_F(CommandsTest, DoubleDashEndsTheOptionsBeforeAPathThatBeginsWithADash) {
  const fs::path dashed = root_.path() / "-docs";
  fs::copy(docs_ / "en", dashed);
  const std::string dashedName = makeDbName(dashed.string());
  // The commands run in root_, so "-docs" is the folder above.
  ProgramRun bare = tessaly({"index", "-docs", rootOption()});
  // Without "--" the leading dash makes the folder look like an option, and the command must
  // refuse it and not guess.
  EXPECT_EQ(bare.status, 2);
  EXPECT_NE(bare.err.find("unknown option '-docs'"), std::string::npos) << bare.err;

  // The words after "--" are no longer read as options, so the root option has to stand before it.
  // The DB name expected below comes from the absolute path, so the relative "-docs" has to be
  // resolved first.
  ProgramRun index = tessaly({"index", "--verbose", rootOption(), "--", "-docs"});
  ASSERT_EQ(index.status, 0) << index.err;
  EXPECT_NE(index.out.find(" into DB " + dashedName + " "), std::string::npos) << index.out;
  ProgramRun find =
      tessaly({"find", "--threshold", "100", rootOption(), "--", "-docs/03-weather.txt"});
  ASSERT_EQ(find.status, 0) << find.err;
  EXPECT_EQ(find.out.rfind("100\t" + (dashed / "03-weather.txt").string() + "\t", 0), 0u)
      << find.out;
  ProgramRun remove = tessaly({"remove", rootOption(), "--", dashedName});
  EXPECT_EQ(remove.status, 0) << remove.err;
  EXPECT_TRUE(readCatalogue(cataloguePath(), "/t").empty());
}

TEST_F(CommandsTest, CountsTakeTheNounInTheRightNumber) {
  const fs::path folder = root_.path() / "few";
  fs::create_directories(folder);
  fs::copy_file(docs_ / "en" / "01-household.txt", folder / "a.txt");
  // Dated an hour back, so that the rebuild may take its record over.
  fs::last_write_time(folder / "a.txt", fs::file_time_type::clock::now() - std::chrono::hours(1));
  ProgramRun first = tessaly({"index", folder.string(), rootOption()});
  ASSERT_EQ(first.status, 0) << first.err;
  // Both nouns are in the singular here; the rebuild below has 2 documents in the same sentence.
  EXPECT_EQ(first.out.rfind("indexed 1 document from 1 folder into DB ", 0), 0u) << first.out;

  fs::copy_file(docs_ / "en" / "02-cooking.txt", folder / "b.txt");
  // Three files that give no text: the empty one is counted as "no text", the two broken PDFs as
  // "failed conversions".
  writeFile(folder / "empty.txt", "");
  writeFile(folder / "x.pdf", "%PDF-1.4 cut off");
  writeFile(folder / "y.pdf", "%PDF-1.4 cut off");
  ProgramRun second = tessaly({"index", folder.string(), rootOption()});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out.rfind("indexed 2 documents from ", 0), 0u) << second.out;
  // a.txt is unchanged since the first build and b.txt is new, so one record is reused and one
  // document read. The skipped files count as neither.
  EXPECT_NE(second.out.find("\nreused the records of 1 unchanged document, read 1\n"),
            std::string::npos)
      << second.out;
  // 3 is 2 failed conversions plus 1 without text. More than one skipped document goes with "lists
  // them", and a single one, further down, with "names it".
  EXPECT_NE(second.out.find("\nskipped 3 documents: 2 failed conversions, 1 no text "
                            "(--verbose lists them)\n"),
            std::string::npos)
      << second.out;

  fs::remove(folder / "x.pdf");
  fs::remove(folder / "y.pdf");
  ProgramRun third = tessaly({"index", folder.string(), rootOption()});
  ASSERT_EQ(third.status, 0) << third.err;
  EXPECT_NE(third.out.find("\nskipped 1 document: 1 no text (--verbose names it)\n"),
            std::string::npos)
      << third.out;
}

TEST_F(CommandsTest, DamagedCatalogueIsKeptAndItsEntriesCarriedOn) {
  // Two DBs of other folders, saved by an editor as UTF-16.
  Catalogue others = {{"01.01.2026 00:00:00", "x_one_mdx", "/srv/one", ""},
                      {"01.01.2026 00:00:00", "x_two_mdx", "/srv/two", ""}};
  std::string text = formatCatalogue(others);
  // Starts with the byte order mark of little-endian UTF-16. Each character is then followed by a
  // zero byte, which is right only for ASCII, and the entries above hold nothing else.
  std::string utf16 = "\xFF\xFE";
  for (char c : text) {
    utf16 += std::string{c, '\0'};
  }
  writeFile(cataloguePath(), utf16);

  // Listing a damaged catalogue still succeeds. The entries that can be read are printed, and the
  // damage is told on standard error only.
  ProgramRun list = tessaly({"list", rootOption()});
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.err.find("the catalogue " + cataloguePath() + " is damaged"), std::string::npos)
      << list.err;
  EXPECT_NE(list.out.find("x_two_mdx\t/srv/two"), std::string::npos) << list.out;

  // A build writes the catalogue anew, so this is the moment when the damaged one has to be set
  // aside, or its bytes would be lost.
  ProgramRun index = tessaly({"index", docs_.string(), rootOption()});
  ASSERT_EQ(index.status, 0) << index.err;
  EXPECT_NE(index.err.find("is damaged: it is not ISO-8859-1 text (it is UTF-16 text); 2 entries "
                           "could be read"),
            std::string::npos)
      << index.err;
  EXPECT_NE(index.err.find("the damaged catalogue was kept as " + cataloguePath() + ".damaged-"),
            std::string::npos)
      << index.err;
  Catalogue now = readCatalogue(cataloguePath(), "/t");
  // The two rescued entries keep their order and the new DB is added behind them.
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now[0].name, "x_one_mdx");
  EXPECT_EQ(now[1].name, "x_two_mdx");
  EXPECT_EQ(now[2].name, dbName());
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(cataloguePath()).parent_path())) {
    if (entry.path().filename().string().rfind("dbdescription.xml.damaged-", 0) == 0) {
      ++kept;
      // The kept copy must hold the damaged bytes exactly as they were, and not a repaired form of
      // them.
      EXPECT_EQ(readFile(entry.path()), utf16);
    }
  }
  EXPECT_EQ(kept, 1);

  // Clean again: nothing more to say, nothing more to keep.
  ProgramRun again = tessaly({"index", docs_.string(), rootOption()});
  ASSERT_EQ(again.status, 0);
  // An empty standard error shows that the previous build wrote a catalogue without damage.
  EXPECT_EQ(again.err, "");
}

// Tells whether a catalogue is just being written, or was left half written by a kill: a file
// whose name begins with "dbdescription.xml." and ends in ".tmp". It uses the calls that report
// errors through a code, since the folder may change while it is read; an error ends the loop and
// gives false.
bool catalogueTemporaryExists(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    // A kept damaged copy begins with the same letters but lacks the ".tmp" at its end. The length
    // is checked first so that size() - 4 cannot wrap below zero.
    if (name.rfind("dbdescription.xml.", 0) == 0 && name.size() > 4 &&
        name.compare(name.size() - 4, 4, ".tmp") == 0) {
      return true;
    }
  }
  return false;
}

TEST_F(CommandsTest, KilledBuildsLeaveACatalogueThatReadsBackWhole) {
  // A large catalogue makes the write take long enough to be hit by a kill.
  constexpr std::size_t kEntries = 30000;
  // Kept in memory so that the names read back after each kill can be compared with what was
  // written.
  Catalogue original;
  for (std::size_t i = 0; i < kEntries; ++i) {
    original.push_back({"01.01.2026 00:00:00", "db" + std::to_string(i) + "_mdx",
                        "/srv/archive/folder number " + std::to_string(i), ""});
  }
  fs::create_directories(root_.path() / "root" / "DeskLore");
  ASSERT_TRUE(writeCatalogue(original, cataloguePath()));

  int killedDuringWrite = 0;
  int kills = 0;
  // Nine fixed delays in milliseconds spread the kills over the build. Each -1 stands for a kill
  // aimed at the moment when the temporary catalogue file appears.
  const std::vector<int> delaysMs = {0, 1, 2, 5, 10, 20, 40, 80, 160, -1, -1, -1, -1, -1};
  for (int delay : delaysMs) {
    long child = platform::startProcess(kProgram, {"tessaly", "index", docs_.string(), rootOption()});
    ASSERT_GT(child, 0);
    bool duringWrite = false;
    if (delay >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    } else {
      // Wait until the new catalogue is being written, then kill at once.
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // Polls without sleeping, because the temporary file may exist only for a moment and a pause
      // could miss it. The deadline of 5 seconds ends the wait if the build finishes without being
      // seen writing.
      while (!(duringWrite = catalogueTemporaryExists(root_.path() / "root" / "DeskLore")) &&
             std::chrono::steady_clock::now() < deadline) {
      }
    }
    bool killed = platform::killProcess(child);
    int status = platform::waitProcess(child);
    // The build may have ended before the kill came. Only a status of 128 + 9, which is an end by
    // SIGKILL, counts as a real one.
    if (killed && status == 128 + 9) {
      ++kills;
      killedDuringWrite += duringWrite ? 1 : 0;
    }
    std::string text = readFile(cataloguePath());
    ASSERT_GE(text.size(), 10u);
    // 10 is the length of the closing tag, 9 characters, and its line break. A catalogue cut off
    // anywhere would not end with them.
    EXPECT_EQ(text.substr(text.size() - 10), "</dblist>\n") << "delay " << delay;
    Catalogue read = readCatalogue(cataloguePath(), "/t");
    // Both counts are right: the old catalogue has 30000 entries, and one more once any of the
    // builds has entered its DB. Later builds of the same folder do not add another.
    ASSERT_TRUE(read.size() == kEntries || read.size() == kEntries + 1) << read.size();
    // Looks at a sample of the names, since comparing all of them after each kill would be slow:
    // 0, 997 and so on up to 29910, which is 31 of them.
    for (std::size_t i = 0; i < kEntries; i += 997) {
      EXPECT_EQ(read[i].name, original[i].name);
    }
  }
  std::printf("killed %d builds, %d of them while the catalogue was being written\n", kills,
              killedDuringWrite);
  // If no kill had hit a running build, the checks in the loop would have shown nothing.
  EXPECT_GT(kills, 0);
  // A killed build leaves no lock behind: the next one runs to its end.
  ProgramRun last = tessaly({"index", docs_.string(), rootOption()});
  EXPECT_EQ(last.status, 0) << last.err;
  EXPECT_EQ(readCatalogue(cataloguePath(), "/t").size(), kEntries + 1);
  // Nor a temporary catalogue file: the next build removes what the killed ones left.
  EXPECT_FALSE(catalogueTemporaryExists(root_.path() / "root" / "DeskLore"));
}

TEST_F(CommandsTest, FailedBuildsNameTheCauseAndLeaveTheCatalogueAlone) {
  // Machine-independent ways to make the index folder impossible to create: a file in
  // its place, and a DB name longer than a file name may be.
  const fs::path longFolder = docs_ / std::string(250, 'l');
  // The folder's own name of 250 letters still fits the usual limit of 255 bytes. The DB name made
  // from it does not: "docs_" with 5, the 250 letters and "_mdx" with 4 make 259.
  fs::create_directories(longFolder);
  writeFile(longFolder / "note.txt", "Ein kurzer Satz steht hier. Noch ein Satz folgt.");
  // An ordinary file now has the name that the index folder of docs_ needs, so that folder cannot
  // be made.
  writeFile(docs_ / dbName(), "a file where the index folder belongs");
  struct Case {
    fs::path folder;
    const char* cause;
  };
  const Case cases[] = {{docs_, "not a folder"}, {longFolder, "name too long"}};
  for (const Case& c : cases) {
    ProgramRun run = tessaly({"index", c.folder.string(), rootOption()});
    EXPECT_EQ(run.status, 1) << c.cause << ": " << run.out;
    // A failed build must not print its success line, not even beside an error.
    EXPECT_EQ(run.out.find("indexed"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
    // Checked after each failure: a DB whose index could not be built must not be entered.
    EXPECT_TRUE(readCatalogue(cataloguePath(), "/t").empty()) << c.cause;
  }
}

TEST_F(CommandsTest, IndexCountsWhatItIndexedAndWhatItSkippedAndWhy) {
  writeFile(docs_ / "de" / "empty.txt", "");
  writeFile(docs_ / "en" / "broken.pdf", "%PDF-1.4 cut off");
  // The ending says Word document while the first bytes are those of a JPEG. The verbose report at
  // the end names it as an image, so the content has to be looked at and not the name alone.
  writeFile(docs_ / "en" / "photo.doc", "\xFF\xD8\xFF\xE0 JFIF");
  ProgramRun run = tessaly({"index", docs_.string(), rootOption()});
  ASSERT_EQ(run.status, 0) << run.err;
  // The three new files are not part of this count; it still equals the number of samples.
  EXPECT_EQ(run.out.rfind("indexed " + std::to_string(documents_) + " documents from 3 folders", 0),
            0u)
      << run.out;
  EXPECT_NE(run.out.find("skipped 3 documents: 1 failed conversion, 1 no text, 1 unsupported type"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("empty.txt"), std::string::npos);  // files only with --verbose

  // One thread or several: the same index, byte for byte, and the same report.
  const fs::path base = docs_ / dbName() / dbName();
  // Keeps the bytes of each index file in the order of this list of endings. The loop further down
  // pairs them by position, so both lists have to stay the same. The .stamp and .inv files are not
  // among them.
  std::vector<std::string> manyThreads;
  for (const char* extension : {"", ".inh", ".idx", ".wdx", ".vec"}) {
    manyThreads.push_back(readFile(base.string() + extension));
  }
  // --full: every document is read again on the one thread, none taken over.
  ProgramRun oneThread =
      tessaly({"index", docs_.string(), "--jobs", "1", "--full", rootOption()});
  ASSERT_EQ(oneThread.status, 0) << oneThread.err;
  // The same counts (a rebuild also walks the DB's own folder, which holds no documents).
  EXPECT_EQ(oneThread.out.substr(0, oneThread.out.find(" from ")),
            run.out.substr(0, run.out.find(" from ")));
  // Compares all that follows the first line, which is the report on skipped documents. The first
  // line itself may differ in its count of folders.
  EXPECT_EQ(oneThread.out.substr(oneThread.out.find('\n')), run.out.substr(run.out.find('\n')));
  std::size_t file = 0;
  for (const char* extension : {"", ".inh", ".idx", ".wdx", ".vec"}) {
    EXPECT_EQ(readFile(base.string() + extension), manyThreads[file++]) << extension;
  }

  ProgramRun verbose = tessaly({"index", "--verbose", docs_.string(), rootOption()});
  ASSERT_EQ(verbose.status, 0) << verbose.err;
  EXPECT_NE(verbose.out.find("skipped " + (docs_ / "de" / "empty.txt").string() + ": no text\n"),
            std::string::npos)
      << verbose.out;
  EXPECT_NE(verbose.out.find("skipped " + (docs_ / "en" / "broken.pdf").string() +
                             ": failed conversion\n"),
            std::string::npos)
      << verbose.out;
  EXPECT_NE(verbose.out.find("skipped " + (docs_ / "en" / "photo.doc").string() +
                             ": a JPEG image, not a document\n"),
            std::string::npos)
      << verbose.out;
}

TEST_F(CommandsTest, ARebuildReadsOnlyChangedDocumentsAndSaysSo) {
  // Documents dated an hour back, as documents are that were not just written.
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // Documents written only a moment ago would not be a fair example of unchanged ones, so all of
  // them are dated back before the first build.
  for (const auto& entry : fs::recursive_directory_iterator(docs_)) {
    if (entry.is_regular_file()) fs::last_write_time(entry.path(), hourAgo);
  }
  ASSERT_EQ(tessaly({"index", docs_.string(), rootOption()}).status, 0);
  const fs::path base = docs_ / dbName() / dbName();
  EXPECT_TRUE(fs::exists(base.string() + ".stamp"));
  const fs::path changed = docs_ / "de" / fs::directory_iterator(docs_ / "de")->path().filename();
  writeFile(changed, readFile(changed.string()) + " Ein Satz kam hinzu.");
  // The changed document is now longer and dated 30 minutes ago: newer than its record, yet not
  // fresh either. Both its size and its time differ from what the first build saw.
  fs::last_write_time(changed, hourAgo + std::chrono::minutes(30));

  ProgramRun rebuild = tessaly({"index", docs_.string(), rootOption()});
  ASSERT_EQ(rebuild.status, 0) << rebuild.err;
  // All documents but the changed one are taken over, so the two numbers add up to documents_.
  EXPECT_NE(rebuild.out.find("\nreused the records of " + std::to_string(documents_ - 1) +
                             " unchanged documents, read 1\n"),
            std::string::npos)
      << rebuild.out;
  // Joins the index files into one string for comparison, with a separator after each, so that
  // bytes which moved from the end of one file to the start of the next still make a difference.
  auto indexFiles = [&] {
    std::string all;
    for (const char* extension : {"", ".inh", ".idx", ".wdx", ".vec"}) {
      all += readFile(base.string() + extension) + "|";
    }
    return all;
  };
  const std::string incremental = indexFiles();

  ProgramRun full = tessaly({"index", docs_.string(), "--full", rootOption()});
  ASSERT_EQ(full.status, 0) << full.err;
  EXPECT_EQ(full.out.find("reused"), std::string::npos) << full.out;
  // Reusing records is only a shortcut: reading everything again must give the same bytes.
  // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents.
  EXPECT_TRUE(indexFiles() == incremental);

  // A stamp that cannot be read must not stop the build. The build falls back to reading every
  // document, says why, and arrives at the same index.
  writeFile(base.string() + ".stamp", "not what a build wrote");
  ProgramRun distrust = tessaly({"index", docs_.string(), rootOption()});
  ASSERT_EQ(distrust.status, 0) << distrust.err;
  EXPECT_NE(distrust.out.find("\nread every document: not a stamp file\n"), std::string::npos)
      << distrust.out;
  EXPECT_TRUE(indexFiles() == incremental);

  ProgramRun help = tessaly({"index", "--help"});
  EXPECT_NE(help.out.find("--full"), std::string::npos) << help.out;
}

TEST_F(CommandsTest, FindRefusesADamagedDbAndSaysWhatIsWrong) {
  ASSERT_EQ(tessaly({"index", docs_.string(), rootOption()}).status, 0);
  fs::path document = docs_ / "de" / fs::directory_iterator(docs_ / "de")->path().filename();
  const fs::path base = docs_ / dbName() / dbName();
  auto withSuffix = [&](const char* suffix) { return fs::path(base.string() + suffix); };
  struct Case {
    const char* file;  // suffix of the damaged file
    long keep;         // bytes kept; -1 removes the file
    const char* message;
  };
  // Each row damages one file of an otherwise whole DB. The last one, with an empty suffix, cuts
  // the record file itself to 40 bytes, which is noticed because an offset then points behind its
  // end.
  const Case cases[] = {
      {".idx", -1, ".idx is missing"},
      {".vec", -1, ".vec is missing"},
      {".inh", -1, ".inh is missing"},
      {".vec", 0, "the weights file (.vec) holds 0 bytes"},
      {".idx", 0, "lists no document"},
      {".idx", 5, "cut short"},
      {".vec", 7, "the weights file (.vec) holds 7 bytes"},
      {".inh", 12, "the offsets file (.inh) holds 1 entry, but"},
      {"", 40, "points past the end of the record file"},
  };
  // Each round puts the original bytes back at its end, so the rows do not influence one another
  // and their order does not matter.
  for (const Case& c : cases) {
    const fs::path damaged = withSuffix(c.file);
    const std::string original = readFile(damaged);
    if (c.keep < 0) {
      fs::remove(damaged);
    } else {
      writeFile(damaged, original.substr(0, static_cast<std::size_t>(c.keep)));
    }
    ProgramRun find = tessaly({"find", document.string(), rootOption()});
    EXPECT_EQ(find.status, 1) << c.file << " " << c.keep;
    // No hits may be printed from a DB that is refused, not even those read before the damage was
    // noticed.
    EXPECT_EQ(find.out, "");
    EXPECT_NE(find.err.find(c.message), std::string::npos) << c.file << ": " << find.err;
    writeFile(damaged, original);
  }
  // With all files restored the search must work again; so the refusals came from the damage and
  // not from something else in the setup.
  ProgramRun whole = tessaly({"find", document.string(), rootOption()});
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(whole.out.rfind("100\t" + document.string(), 0), 0u) << whole.out;
}

TEST_F(CommandsTest, ALockFileThatCannotBeCreatedIsNotCalledABuildOfAnotherProcess) {
  // A folder where the build's lock file belongs stands in for a read-only temp folder
  // (a permission test would not hold for root).
  fs::create_directories(buildLockPath((root_.path() / "root" / "tmp").string(),
                                       indexFolderOf(docs_.string(), dbName())));
  ProgramRun run = tessaly({"index", docs_.string(), rootOption()});
  EXPECT_EQ(run.status, 1);
  // Both causes end with status 1, so the text is what tells the user whether to wait for a build
  // or to look at the folder.
  EXPECT_EQ(run.err.find("another process"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("cannot create the lock file"), std::string::npos) << run.err;
}

// The files of an index folder, by name.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directories are read in no fixed order. Sorting lets a test compare the result with a list
  // written out by hand.
  std::sort(names.begin(), names.end());
  return names;
}

// A small tmpfs mounted for one test, unmounted when the object goes; none where the
// machine does not allow mounting (then the test is skipped).
class SmallDisk {
 public:
  // The shell's status tells whether the mount worked, and its message is dropped because a
  // refusal is an expected answer. The path stands in single quotes inside the command, so it must
  // not contain one.
  SmallDisk(const fs::path& at, const char* size) : at_(at) {
    fs::create_directories(at);
    mounted_ = platform::runAndWait("/bin/sh", {"sh", "-c", "mount -t tmpfs -o size=" +
                                                                std::string(size) + " tmpfs '" +
                                                                at.string() + "' 2>/dev/null"}) == 0;
  }
  ~SmallDisk() {
    // Only a mount that worked is undone. A SmallDisk that is local to a test body goes before the
    // fixture's members, so the disk is unmounted before root_ is destroyed.
    if (mounted_) platform::runAndWait("/bin/sh", {"sh", "-c", "umount '" + at_.string() + "'"});
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path at_;
  bool mounted_ = false;
};

TEST_F(CommandsTest, ARebuildOnAFullDiskFailsAndKeepsTheOldDb) {
  // The documents and their index lie on this small disk. The install root with the catalogue
  // stays outside it, so only writing the index can run out of space.
  SmallDisk disk(root_.path() / "disk", "2m");
  if (!disk.mounted()) {
    GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  const fs::path docs = root_.path() / "disk" / "docs";
  fs::copy(docs_, docs, fs::copy_options::recursive);
  fs::path document = docs / "de" / fs::directory_iterator(docs / "de")->path().filename();
  ASSERT_EQ(tessaly({"index", docs.string(), rootOption()}).status, 0);
  // Kept byte for byte: a failed rebuild must not even renew the date in the entry.
  const std::string catalogue = readFile(cataloguePath());
  ProgramRun before = tessaly({"find", document.string(), "--threshold", "0", rootOption()});
  ASSERT_EQ(before.status, 0) << before.err;
  // More documents for the rebuild, then not a byte left.
  fs::copy(docs / "en", docs / "more");
  {
    // The inner block closes the stream at its end, but the file stays and keeps the disk full.
    std::ofstream filler(root_.path() / "disk" / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    // Flushing after each 4096 bytes sends the block to the disk at once, so the first one that
    // does not fit ends the loop. The work is all in the condition, and the body is empty.
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  ProgramRun rebuild = tessaly({"index", docs.string(), rootOption()});
  EXPECT_EQ(rebuild.status, 1);
  EXPECT_EQ(rebuild.out.find("indexed"), std::string::npos) << rebuild.out;
  EXPECT_NE(rebuild.err.find("disk full"), std::string::npos) << rebuild.err;
  EXPECT_EQ(readFile(cataloguePath()), catalogue);
  ProgramRun after = tessaly({"find", document.string(), "--threshold", "0", rootOption()});
  EXPECT_EQ(after.status, 0) << after.err;
  // The old DB must not only still open; it has to answer with the same lines as before.
  EXPECT_EQ(after.out, before.out);
  const std::string n = "disk_docs_mdx";
  // A failed build must also take away its unfinished files, which would otherwise go on using
  // space on a full disk.
  for (const std::string& name : filesIn(docs / n)) {
    EXPECT_EQ(name.find(".building"), std::string::npos) << name;
  }
}

TEST_F(CommandsTest, KilledRebuildsLeaveTheOldDbOrTheNewOneWhole) {
  fs::path document = docs_ / "de" / fs::directory_iterator(docs_ / "de")->path().filename();
  // The new build differs from the old one by one more document, a copy of the query.
  const fs::path extra = docs_ / "en" / "zz_extra.txt";
  // Returns the search's output as the sign of which build is in place. It uses EXPECT because
  // googletest's ASSERT macros can stand only in functions that return void.
  auto hits = [&] {
    ProgramRun find = tessaly({"find", document.string(), "--threshold", "0", rootOption()});
    EXPECT_EQ(find.status, 0) << find.err;
    return find.out;
  };
  // Puts the old state back: it builds without the extra document and then copies that document in
  // again. The disk is thus one document ahead of the index, and whichever build completes next
  // changes the hits.
  auto buildWithoutExtra = [&] {
    fs::remove(extra);
    ASSERT_EQ(tessaly({"index", docs_.string(), rootOption()}).status, 0);
    fs::copy_file(document, extra);
  };
  buildWithoutExtra();
  const std::string before = hits();
  // The duration of one complete build sets the range from which the moments of the kills are
  // drawn.
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(tessaly({"index", docs_.string(), rootOption()}).status, 0);
  const auto buildTime = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);
  const std::string after = hits();
  // The two states must give different hits, or the loop could not tell them apart.
  ASSERT_NE(before, after);
  ASSERT_NE(after.find(extra.string()), std::string::npos) << after;
  buildWithoutExtra();
  ASSERT_EQ(hits(), before);

  // A fixed seed draws the same sequence for the same range. The range itself follows the measured
  // build time, so the delays still differ between machines.
  std::mt19937 random(20261216);
  // Reaches half as far again as a build takes: for a build of 200 ms the kill comes between 0 and
  // 300 ms, so the end of the build is covered as well.
  std::uniform_int_distribution<long> moment(0, buildTime.count() * 3 / 2);
  int kills = 0;
  int old = 0;
  for (int round = 0; round < 30; ++round) {
    long child = platform::startProcess(kProgram, {"tessaly", "index", docs_.string(), rootOption()});
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    bool killed = platform::killProcess(child);
    kills += killed && platform::waitProcess(child) == 128 + 9 ? 1 : 0;
    const std::string now = hits();
    // Only two answers are allowed, the old hits or the new ones. Anything else would be a DB made
    // of parts of both.
    ASSERT_TRUE(now == before || now == after) << "round " << round << ":\n" << now;
    // If the old DB is still in place, the extra document is still waiting and the next round can
    // start at once. If the new one got through, the old state has to be built again first.
    if (now == before) {
      ++old;
    } else {
      buildWithoutExtra();
    }
  }
  std::printf("%d rebuilds killed; %d left the old DB, %d the new one\n", kills, old, 30 - old);
  EXPECT_GT(kills, 0);
  // The next build leaves nothing of the killed ones behind.
  ASSERT_EQ(tessaly({"index", docs_.string(), rootOption()}).status, 0);
  EXPECT_EQ(hits(), after);
  const std::string n = dbName();
  // The names are listed in the order in which filesIn sorts them, and the comparison is of the
  // whole folder, so a leftover staging or commit file fails it.
  EXPECT_EQ(filesIn(docs_ / n),
            (std::vector<std::string>{n, n + ".idx", n + ".inh", n + ".inv", n + ".stamp",
                                      n + ".vec", n + ".wdx"}));
  // Nor a scratch folder of theirs.
  for (const auto& entry : fs::directory_iterator(root_.path() / "root" / "tmp")) {
    EXPECT_FALSE(entry.is_directory()) << entry.path();
  }
}

// Ctrl-C and SIGTERM reach the build while a converter holds it: the converter is a
// script that says it started and waits until the test lets it go, so the signal always
// arrives in the middle of the build.
TEST_F(CommandsTest, InterruptedBuildsRemoveTheirStagingFilesKeepTheOldDbAndExit130) {
  const fs::path programs = root_.path() / "root" / "DeskLore";
  const fs::path started = root_.path() / "converter-started";
  const fs::path release = root_.path() / "converter-released";
  fs::create_directories(programs);
  const fs::path converter = programs / "tescvpdf";
  // Creates one file to say that it runs, waits until the other exists, and then writes a line of
  // HTML to its second argument, the output file.
  writeFile(converter, "#!/bin/sh\n"
                       ": > '" + started.string() + "'\n"
                       "while [ ! -e '" + release.string() + "' ]; do sleep 0.02; done\n"
                       "printf '<p>Ein Satz aus dem Bericht, der gelesen wurde.</p>' > \"$2\"\n");
  fs::permissions(converter, fs::perms::owner_all);
  writeFile(docs_ / "de" / "bericht.pdf", "%PDF-1.4\n");

  // The release file is there from the start for this first build, so its converter does not wait.
  writeFile(release, "");
  ASSERT_EQ(tessaly({"index", docs_.string(), rootOption()}).status, 0);
  const std::string n = dbName();
  // Takes in the names as well as the bytes, and the catalogue too. A leftover staging file would
  // show just like a changed index.
  auto indexBytes = [&] {
    std::string all;
    for (const std::string& name : filesIn(docs_ / n)) all += name + ":" + readFile(docs_ / n / name);
    return all + readFile(cataloguePath());
  };
  const std::string before = indexBytes();
  // Without this document an interrupted build that ran to its end all the same could leave the
  // same bytes and go unnoticed.
  writeFile(docs_ / "en" / "new.txt", "A new document. It would change the index.\n");

  for (bool terminate : {false, true}) {
    SCOPED_TRACE(terminate ? "SIGTERM" : "SIGINT");
    // Both files are removed before the build starts: the first so that an old one is not taken
    // for the new converter, the second so that the converter waits again.
    fs::remove(started);
    fs::remove(release);
    const std::string out = (root_.path() / "out.txt").string();
    const std::string err = (root_.path() / "err.txt").string();
    // `exec` puts the program in the shell's place, so the signal goes to the build itself. --full
    // is needed because the unchanged PDF would otherwise be taken over from its record, and its
    // converter would not run.
    long child = platform::startProcess(
        "/bin/sh", {"sh", "-c", "exec \"$@\" >'" + out + "' 2>'" + err + "'", "sh", kProgram,
                    "index", "--full", docs_.string(), rootOption()});
    ASSERT_GT(child, 0);
    // The converter runs only once the build has started writing its staging files.
    for (int i = 0; i < 6000 && !fs::exists(started); ++i) {
      // At most 6000 waits of 10 ms, about a minute, before the test gives up.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(started)) << "the build never reached the converter";
    if (!platform::interruptProcess(child, terminate)) GTEST_SKIP() << "no signals here";
    // Lets the script go only after the signal has been sent, so that the signal is sent while the
    // converter is still at work.
    writeFile(release, "");
    // 130 is 128 + 2, the usual status for SIGINT, and the test expects it for SIGTERM as well.
    EXPECT_EQ(platform::waitProcess(child), 130);
    const std::string message = readFile(err);
    EXPECT_NE(message.find("interrupted"), std::string::npos) << message;
    // One line break means one line: the user is told once and not by each part of the program
    // that stops.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_EQ(indexBytes(), before);
    // The build's scratch folder went with it, converter output and list alike.
    for (const auto& entry : fs::directory_iterator(root_.path() / "root" / "tmp")) {
      EXPECT_FALSE(entry.is_directory()) << entry.path();
    }
  }
}

// Whether user 65534 ("nobody") can read `file`; nullopt when this process cannot act
// as another user (it is not the superuser, or setpriv is missing).
std::optional<bool> nobodyCanRead(const fs::path& file) {
  const auto id = platform::runAndCapture("/usr/bin/id", {"id", "-u"});
  if (!id || id->standardOutput != "0\n" || !fs::exists("/usr/bin/setpriv")) return std::nullopt;
  // Gives up the user, the group and all further groups, and then really reads the file. That
  // tests the folders on the way to it too, which the file's own permission bits would not show.
  const auto run = platform::runAndCapture(
      "/usr/bin/setpriv", {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--",
                           "/bin/cat", file.string()});
  return run && run->status == 0;
}

// An index holds the paths and a sentence of its documents: one document or folder
// closed to others makes it the owner's alone, and it is shared again once all are open.
TEST_F(CommandsTest, AnIndexIsAsPrivateAsItsMostPrivateDocument) {
  // Other users must be able to pass through the scratch folder; otherwise nobody could read any
  // file in it, and the cases with open documents would fail.
  fs::permissions(root_.path(), fs::perms(0755));
  const fs::path secretFolder = docs_ / "de" / "privat";
  fs::create_directories(secretFolder);
  writeFile(secretFolder / "tagebuch.txt", "Heute habe ich niemandem etwas erzählt. Das bleibt so.\n");
  const fs::path secretFile = docs_ / "en" / "diary.txt";
  writeFile(secretFile, "Nobody may read this diary. It is mine alone.\n");
  // The permissions for the one folder and the one file that change between the rounds, and
  // whether the index must then be closed to group and others.
  struct Case {
    const char* what;
    fs::perms folder;
    fs::perms file;
    bool ownerOnly;
  } cases[] = {
      {"every document open", fs::perms(0755), fs::perms(0644), false},
      {"a document closed", fs::perms(0755), fs::perms(0600), true},
      {"a folder on the way closed", fs::perms(0700), fs::perms(0644), true},
      {"a folder that others may enter but not list", fs::perms(0711), fs::perms(0644), true},
      {"every document open again", fs::perms(0755), fs::perms(0644), false},
  };
  const std::string n = dbName();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(secretFolder, c.folder);
    fs::permissions(secretFile, c.file);
    // Only permissions change from round to round, not the text, so a rebuild has to look at them
    // even when every document is unchanged. The last row opens everything again to show that the
    // index does not stay closed.
    ProgramRun run = tessaly({"index", docs_.string(), rootOption()});
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::perms others = fs::perms::others_all | fs::perms::group_all;
    // The mask covers the bits of group and others. None of them may be set for an index that is
    // the owner's alone, and at least one must be set for a shared one.
    EXPECT_EQ((fs::status(docs_ / n).permissions() & others) == fs::perms::none, c.ownerOnly);
    const std::vector<std::string> files = filesIn(docs_ / n);
    ASSERT_EQ(files.size(), 7u);
    for (const std::string& name : files) {
      const fs::path file = docs_ / n / name;
      EXPECT_EQ((fs::status(file).permissions() & others) == fs::perms::none, c.ownerOnly) << name;
      // Without a value the process could not act as another user, and the check of the permission
      // bits above has to suffice.
      if (std::optional<bool> readable = nobodyCanRead(file)) {
        EXPECT_EQ(*readable, !c.ownerOnly) << name;
      }
    }
    // The catalogue lists the user's folders, whatever the documents.
    EXPECT_EQ(fs::status(cataloguePath()).permissions() & others, fs::perms::none);
    EXPECT_EQ(fs::status(root_.path() / "root" / "tmp").permissions() & others, fs::perms::none);
  }
  // A closed index folder that also holds a file of the user's is the user's folder: a
  // build neither opens it nor shares the index inside.
  writeFile(docs_ / n / "notiz.txt", "Eine Notiz im Ordner der DB. Sie geht niemanden etwas an.\n");
  // After the last round all documents are open, so the index would be shared by the rule above.
  // That it stays closed can come only from the state of this folder and the user's file in it.
  fs::permissions(docs_ / n, fs::perms(0700));
  ProgramRun run = tessaly({"index", docs_.string(), rootOption()});
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::perms others = fs::perms::others_all | fs::perms::group_all;
  EXPECT_EQ(fs::status(docs_ / n).permissions() & others, fs::perms::none);
  EXPECT_EQ(fs::status(docs_ / n / n).permissions() & others, fs::perms::none);
}

// A text longer than the readers keep is indexed from its first part, and both the
// index report and `extract` name it.
TEST_F(CommandsTest, DocumentsReadInPartAreNamed) {
  std::string text;
  // 6000 sentences, one on each line, which is more than the 5001 expected below.
  for (int i = 0; i < 6000; ++i) text += "Der Satz Nummer " + std::to_string(i) + " steht hier.\n";
  const fs::path longText = docs_ / "de" / "lang.txt";
  writeFile(longText, text);
  ProgramRun index = tessaly({"index", docs_.string(), rootOption()});
  ASSERT_EQ(index.status, 0) << index.err;
  EXPECT_NE(index.out.find("read the first 5001 sentences of " + longText.string()),
            std::string::npos)
      << index.out;
  // Searches again from one place behind the first match, so a second document reported as cut
  // short would be found.
  EXPECT_EQ(index.out.find("read the first", index.out.find("read the first") + 1),
            std::string::npos)
      << "only the long text is named:\n" << index.out;
  ProgramRun extract = tessaly({"extract", longText.string()});
  ASSERT_EQ(extract.status, 0) << extract.err;
  EXPECT_NE(extract.err.find("read the first 5001 sentences"), std::string::npos) << extract.err;
  // The extracted text has one sentence on each line, so the line breaks count the sentences that
  // were kept.
  EXPECT_EQ(std::count(extract.out.begin(), extract.out.end(), '\n'), 5001);
}

TEST_F(CommandsTest, FindNamesWhyTheDocumentGaveNoText) {
  ASSERT_EQ(tessaly({"index", docs_.string(), rootOption()}).status, 0);
  const fs::path programs = root_.path() / "root" / "DeskLore";
  // Placed under the root's DeskLore folder, with the file name the platform gives a program,
  // because the PDF rows below expect messages from this converter.
  fs::copy_file(TESCVPDF_PROGRAM, programs / platform::programFileName("tescvpdf"));
  const fs::path testdata = fs::path(TESSALY_SOURCE_DIR) / "converters" / "testdata";
  const fs::path queries = root_.path() / "queries";
  fs::create_directories(queries);
  // The first half of a real PDF: a damaged file.
  const std::string whole = readFile(testdata / "english.pdf");
  writeFile(queries / "damaged.pdf", whole.substr(0, whole.size() / 2));
  fs::copy_file(testdata / "encrypted.pdf", queries / "encrypted.pdf");
  fs::copy_file(testdata / "english.pdf", queries / "english.pdf");
  writeFile(queries / "drawing.odg", "Some notes.");
  writeFile(queries / "photo.pdf", "\xFF\xD8\xFF\xE0 JFIF");
  struct Case {
    const char* document;
    int status;
    std::string cause;  // empty: the search ran
  };
  // The first four rows each fail for another reason and must name it. The last one is a whole PDF
  // and shows that the converter works here, so the failures come from the documents.
  const Case cases[] = {
      {"damaged.pdf", 1,
       "tescvpdf could not convert it: it is damaged, not of its format, or holds no text"},
      {"encrypted.pdf", 1, "it is encrypted; tescvpdf cannot read it"},
      {"drawing.odg", 1, "its type is not one that text extraction reads"},
      {"photo.pdf", 1, "it is a JPEG image, not a document"},
      {"english.pdf", 0, ""},
  };
  for (const Case& c : cases) {
    const std::string document = (queries / c.document).string();
    ProgramRun find = tessaly({"find", document, "--threshold", "0", rootOption()});
    EXPECT_EQ(find.status, c.status) << c.document << ": " << find.err;
    EXPECT_EQ(find.err.find("Error could not open file"), std::string::npos) << find.err;
    if (!c.cause.empty()) {
      // The line break at the end is part of the comparison, so nothing may follow the cause on
      // its line.
      EXPECT_NE(find.err.find("tessaly find: " + document + ": " + c.cause + "\n"),
                std::string::npos)
          << find.err;
      EXPECT_EQ(find.out, "") << c.document;
    }
  }
  // Every search's scratch file is gone.
  for (const auto& entry : fs::directory_iterator(root_.path() / "root" / "tmp")) {
    EXPECT_NE(entry.path().filename().string().rfind("test", 0), 0u) << entry.path();
  }
}

// The sample's text as a minimal Word package: one w:p per paragraph (blank-line
// separated), lines of a paragraph joined by blanks.
std::string wordPackageOf(const std::string& utf8Text) {
  // Collects the lines of a paragraph and writes them out at each blank line: "A", "B", a blank
  // line and "C" become the two paragraphs "A B" and "C".
  std::string body;
  std::istringstream lines(utf8Text);
  std::string line, paragraph;
  // Does nothing for an empty paragraph, so several blank lines in a row, or some at the start, do
  // not create empty ones.
  auto flush = [&] {
    if (!paragraph.empty()) body += "<w:p><w:r><w:t>" + paragraph + "</w:t></w:r></w:p>";
    paragraph.clear();
  };
  while (std::getline(lines, line)) {
    // Takes off the carriage return of a CRLF ending. Otherwise a blank line would still hold one
    // character and would not end its paragraph.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      flush();
      continue;
    }
    if (!paragraph.empty()) paragraph += ' ';
    for (char c : line) {
      // These three characters would otherwise be read as markup. Other bytes pass unchanged,
      // which is why the text has to be UTF-8 already.
      paragraph += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
  }
  // The last paragraph often has no blank line after it and would be lost without this.
  flush();
  const std::string types = "http://schemas.openxmlformats.org/package/2006/content-types";
  const std::string rels = "http://schemas.openxmlformats.org/package/2006/relationships";
  // The three parts a reader needs to find the text: the content types, the relationship that
  // leads from the package to word/document.xml, and that document itself.
  return testsupport::ZipWriter()
      .add("[Content_Types].xml",
           "<Types xmlns=\"" + types + "\"><Override PartName=\"/word/document.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>")
      .add("_rels/.rels", "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"http://schemas."
           "openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
           "</Relationships>")
      .add("word/document.xml",
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + body +
               "</w:body></w:document>")
      .finish();
}

TEST_F(CommandsTest, DocxCopiesOfTheSamplesFindTheirPlainTextOriginalsAt90OrMore) {
  const fs::path samples = fs::path(TESSALY_SOURCE_DIR) / "samples" / "docs";
  std::vector<fs::path> originals;
  for (const char* language : {"de", "en"}) {
    fs::create_directories(docs_ / "samples" / language);
    for (const auto& entry : fs::directory_iterator(samples / language)) {
      if (entry.path().extension() != ".txt") continue;
      // The target path is recorded first and then used for the copy, so the list holds the
      // indexed files and not the samples they came from.
      originals.push_back(docs_ / "samples" / language / entry.path().filename());
      fs::copy_file(entry.path(), originals.back());
    }
  }
  std::sort(originals.begin(), originals.end());
  // Guards against a samples folder that was empty or had moved, where the loop below would pass
  // without testing much.
  ASSERT_GE(originals.size(), 8u);
  ASSERT_EQ(tessaly({"index", docs_.string(), rootOption()}).status, 0);
  fs::copy_file(TESCVOOX_PROGRAM, root_.path() / "root" / "DeskLore" / platform::programFileName("tescvoox"));
  const fs::path queries = root_.path() / "queries";
  fs::create_directories(queries);
  for (const fs::path& original : originals) {
    // The samples are ISO-8859-1; a Word package holds UTF-8.
    const fs::path copy = queries / (original.stem().string() + ".docx");
    writeFile(copy, wordPackageOf(testing::latin1AsUtf8(readFile(original.string()))));
    ProgramRun find = tessaly({"find", copy.string(), "--db", dbName(), "--threshold", "0", rootOption()});
    ASSERT_EQ(find.status, 0) << copy << ": " << find.err;
    const std::size_t tab = find.out.find('\t');
    ASSERT_NE(tab, std::string::npos) << copy << "\n" << find.out;
    // The query is a converted copy and not the same file, so the best hit has to reach 90 and not
    // the full 100.
    EXPECT_GE(std::stoi(find.out.substr(0, tab)), 90) << copy << "\n" << find.out;
    // Compares one character more than the path, the tab behind it, so that a longer path which
    // merely begins the same way does not pass.
    EXPECT_EQ(find.out.compare(tab + 1, original.string().size() + 1, original.string() + "\t"), 0)
        << copy << "\n" << find.out;
  }
}

}  // namespace
}  // namespace tessaly
