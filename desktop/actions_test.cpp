// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the desktop action table: the items per path, the argument vectors and the
// launcher's check before a start.
#include "desktop/actions.h"

#include <gtest/gtest.h>

#include "desktop/launch.h"
#include "platform/testsupport/scratchfolder.h"

namespace tessaly::desktop {
namespace {

using Items = std::vector<MenuItem>;
// Checks the action table from three sides: which items a path is offered, what argument vector an
// item turns into, and how the rule sets read as name patterns and MIME types. The last tests go
// through runAction() with a recording function in place of a real process start, so they can
// compare the exact vectors and provoke a failed start. The short constants keep the expected
// lists readable.
constexpr MenuItem kIndex = MenuItem::kIndex;
constexpr MenuItem kFind = MenuItem::kFind;
constexpr MenuItem kSummarize = MenuItem::kSummarize;

TEST(ChooseItems, FolderIndexDocumentFindAndSummarize) {
  struct Case {
    const char* path;
    // Written as {isFolder, readable}: {true, true} is a folder, {false, true} a readable document
    // and {false, false} one the user may not read.
    PathKind kind;
    Items expected;
  };
  // The names probe how the extension is found: case does not matter (scan.PDF), the last
  // extension decides (archive.txt.gz gets nothing), and a dot in a folder's name does not count
  // (rev.2/README). For folders the name has no say, so Site.htm still gets the index item.
  const Case cases[] = {
      {"/home/ann/Docs", {true, true}, {kIndex}},
      {"/home/ann/Site.htm", {true, true}, {kIndex}},  // a folder with a document's name
      {"/", {true, true}, {kIndex}},
      {"/home/ann/report.txt", {false, true}, {kFind, kSummarize}},
      {"/home/ann/Report.Final.HTML", {false, true}, {kFind, kSummarize}},
      {"/home/ann/scan.PDF", {false, true}, {kFind, kSummarize}},
      {"/home/ann/letter.doc", {false, true}, {kFind, kSummarize}},
      {"/home/ann/Budget.XLS", {false, true}, {kFind}},  // searchable, not summarized
      {"/home/ann/slides.ppt", {false, true}, {kFind}},
      {"/src/main.cpp", {false, true}, {kFind}},
      {"/src/main.Hpp", {false, true}, {kFind}},
      {"/home/ann/notes.md", {false, true}, {kFind, kSummarize}},
      {"/home/ann/Brief.DOCX", {false, true}, {kFind, kSummarize}},
      {"/home/ann/photo.jpg", {false, true}, {}},
      {"/home/ann/README", {false, true}, {}},
      {"/home/ann/rev.2/README", {false, true}, {}},
      {"/home/ann/archive.txt.gz", {false, true}, {}},
      // Unreadable: the finder's file test fails, so it is treated like a folder, while
      // the summarizer judges the name alone, as on Windows.
      {"/home/ann/locked.txt", {false, false}, {kIndex, kSummarize}},
      {"/home/ann/locked.jpg", {false, false}, {kIndex}},
  };
  for (const Case& c : cases) {
    // Compares whole lists, so a wrong order fails as well as a missing or extra item. The path is
    // printed because the loop gives no other hint of which case failed.
    EXPECT_EQ(chooseItems(c.path, c.kind), c.expected) << c.path;
  }
}

TEST(ActionArguments, PathIsOneArgumentWhateverItHolds) {
  // Spaces, quotes, shell syntax, bytes that are not UTF-8 and names that look like options must
  // all come through unchanged, since the vector is built without quoting or decoding.
  const std::string paths[] = {
      "/home/ann/My Docs/a b.txt",
      "/tmp/it's \"quoted\".htm",
      "/tmp/$(rm -rf ~)/`id`;x.pdf",
      "/tmp/caf\xe9/na\xefve.txt",  // ISO-8859-1 bytes, not UTF-8
      "/tmp/-x/--help.doc",
  };
  for (const std::string& path : paths) {
    EXPECT_EQ(actionArguments(kIndex, "/opt/t/DeskLore/Kinfold", path),
              (std::vector<std::string>{"/opt/t/DeskLore/Kinfold", "-x" + path}));
    // The program is passed on as given, whether it is a full path or a bare name.
    EXPECT_EQ(actionArguments(kFind, "Kinfold", path),
              (std::vector<std::string>{"Kinfold", "-x" + path}));
    EXPECT_EQ(actionArguments(kSummarize, "tessaly-summary", path),
              (std::vector<std::string>{"tessaly-summary", path}));
  }
}

TEST(ActionTable, IdsProgramsAndTheRulesAsPatternsAndTypes) {
  EXPECT_EQ(actionFor(kIndex).id, "tessaly-kinindex");
  EXPECT_EQ(actionFor(kFind).id, "tessaly-kinfold");
  EXPECT_EQ(actionFor(kSummarize).id, "tessaly-summarize");
  EXPECT_EQ(actionFor(kFind).program, "Kinfold");
  EXPECT_EQ(actionFor(kSummarize).program, "tessaly-summary");
  const std::vector<std::string> summarizePatterns = namePatterns(summarizeMenuRules());
  // The comparison below takes begin() + 6, which would run past the end of a shorter list, so the
  // size check has to stop the test first. Comparing a prefix lets the rules grow at the end
  // without breaking this test.
  ASSERT_GE(summarizePatterns.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(summarizePatterns.begin(), summarizePatterns.begin() + 6),
            (std::vector<std::string>{"*.htm", "*.html", "*.txt", "*.pdf", "*.doc", "*.docx"}));
  const std::vector<std::string> summarizeTypes = mimeTypes(summarizeMenuRules());
  // The six patterns above give five types here, because .htm and .html both map to text/html.
  ASSERT_GE(summarizeTypes.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(summarizeTypes.begin(), summarizeTypes.begin() + 5),
            (std::vector<std::string>{
                "text/html", "text/plain", "application/pdf", "application/msword",
                "application/vnd.openxmlformats-officedocument.wordprocessingml.document"}));
  // Every extension of both rule sets has a type; .htm/.html share one, and so do
  // .md/.markdown.
  EXPECT_EQ(mimeTypes(finderMenuRules()).size(), finderMenuRules().extensions.size() - 2);
  EXPECT_EQ(mimeTypes(summarizeMenuRules()).size(), summarizeMenuRules().extensions.size() - 2);
}

// Runs runAction() against two scratch folders, one for the documents and one for the programs.
// Nothing is really started: the callback notes the argument vector and answers with
// startSucceeds_.
class RunActionTest : public ::testing::Test {
 protected:
  RunResult run(std::string_view id, std::string_view uriOrPath) {
    // The callback captures the fixture, not a copy of the flag, so a test can change
    // startSucceeds_ between two runs.
    return runAction(id, uriOrPath, programs_.path().string(),
                     [this](const std::vector<std::string>& argv) {
                       // Recorded before the answer is given, so a start that is told to fail
                       // still leaves its vector in started_.
                       started_.push_back(argv);
                       return startSucceeds_;
                     });
  }
  testing::ScratchFolder docs_{"desktop_docs"};
  testing::ScratchFolder programs_{"desktop_programs"};
  std::vector<std::vector<std::string>> started_;
  bool startSucceeds_ = true;
};

TEST_F(RunActionTest, StartsTheOfferedItemWithTheDecodedPath) {
  // The name holds spaces, shell syntax, both kinds of quotes and the single byte 0xE9. The URI
  // below spells that byte as %E9, and the decoded path must match the name on disk byte for byte.
  std::string document = docs_.write("a b $(x) '\"\xe9.txt", "Text.");
  // An empty file is enough to make the program folder hold a Kinfold, so the expected vectors
  // name its full path.
  std::string kinfold = programs_.write("Kinfold", "");
  EXPECT_EQ(run("tessaly-kinfold", "file://" + docs_.path().string() +
                                       "/a%20b%20%24(x)%20'%22%E9.txt"),
            RunResult::kStarted);
  // A plain absolute path is accepted in place of a URI, here and for the folder on the next line.
  EXPECT_EQ(run("tessaly-summarize", document), RunResult::kStarted);
  EXPECT_EQ(run("tessaly-kinindex", docs_.path().string()), RunResult::kStarted);
  ASSERT_EQ(started_.size(), 3u);
  // The recorded starts are in call order: the find item, the summarize item, then the index item.
  EXPECT_EQ(started_[0], (std::vector<std::string>{kinfold, "-x" + document}));
  // tessaly-summary is not in the program folder: its name is looked up in PATH.
  EXPECT_EQ(started_[1], (std::vector<std::string>{"tessaly-summary", document}));
  EXPECT_EQ(started_[2], (std::vector<std::string>{kinfold, "-x" + docs_.path().string()}));
}

TEST_F(RunActionTest, RefusesWhatTheRulesDoNotOfferAndForeignAddresses) {
  std::string sheet = docs_.write("Budget.xls", "x");
  // A folder with a document's name: the find item must be refused because of what is on disk,
  // although the name alone would pass.
  std::filesystem::create_directories(docs_.path() / "Site.htm");
  EXPECT_EQ(run("tessaly-summarize", sheet), RunResult::kNotOffered);
  EXPECT_EQ(run("tessaly-kinfold", docs_.file("Site.htm")), RunResult::kNotOffered);
  // The index item belongs to folders and unreadable documents, so a readable sheet does not get
  // it.
  EXPECT_EQ(run("tessaly-kinindex", sheet), RunResult::kNotOffered);
  EXPECT_EQ(run("tessaly-open", sheet), RunResult::kUnknownAction);
  // Another scheme, a remote host and a relative path each end in kNotLocal.
  EXPECT_EQ(run("tessaly-kinfold", "sftp://host/home/a.txt"), RunResult::kNotLocal);
  EXPECT_EQ(run("tessaly-kinfold", "file://host/home/a.txt"), RunResult::kNotLocal);
  EXPECT_EQ(run("tessaly-kinfold", "relative/a.txt"), RunResult::kNotLocal);
  // Has to stand before the failing start below, which records its vector too.
  EXPECT_TRUE(started_.empty());
  startSucceeds_ = false;
  EXPECT_EQ(run("tessaly-kinfold", sheet), RunResult::kStartFailed);
}

}  // namespace
}  // namespace tessaly::desktop
