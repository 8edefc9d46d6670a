// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the tooltip text: heading, size limit, empty and unreadable documents, and
// calls from several threads at once.
#include "shellext/infotip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/process.h"

namespace fs = std::filesystem;

namespace tessaly {
namespace {

// Gives each test an install root of its own in the temp folder, named after the test, so that
// tests run in separate processes do not share files.
class InfoTipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("tessaly_infotip_" + std::string(::testing::UnitTest::GetInstance()
                                                    ->current_test_info()->name()));
    // Clears what an interrupted earlier run left, then makes the tmp folder in which BuildInfoTip
    // asks for its converter scratch files.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "tmp");
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string write(const std::string& name, const std::string& text) {
    fs::path path = folder_ / name;
    // Binary mode keeps the file exactly text.size() bytes long, which the size limit test needs.
    // The unnamed stream closes at the end of the statement, before the path is used.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  fs::path folder_;
};

const char kSentences[] =
    "The library in our town opened a new reading room last spring.\n"
    "It has large windows, comfortable chairs and a quiet corner for children.\n"
    "Every Tuesday evening a volunteer reads stories aloud to the youngest visitors.\n"
    "Students come in the afternoon to study for their exams in peace.\n"
    "The librarians also help older people to use the computers and the internet.\n";

// A text of exactly `size` bytes made of ordinary sentences.
std::string textOfSize(std::size_t size) {
  std::string text;
  while (text.size() < size) {
    text += kSentences;
  }
  text.resize(size);
  return text;
}

TEST_F(InfoTipTest, TwoSentencesInDocumentOrderUnderTheHeading) {
  std::string path = write("library.txt", kSentences);
  std::optional<std::string> tip = BuildInfoTip(path, folder_.string());
  ASSERT_TRUE(tip.has_value());
  const std::string heading = "Tessaly-Summary:\n";
  ASSERT_EQ(tip->substr(0, heading.size()), heading) << *tip;
  std::string summary = tip->substr(heading.size());
  // Two sentences of the document, quiet (no percentages), in the document's order.
  std::vector<std::size_t> positions;
  const std::string document = kSentences;
  std::size_t start = 0;
  // Looks the sentences up in document order but records where each stands in the summary, so
  // rising positions mean that the summary keeps that order. `end` is found each time because the
  // document ends in a newline.
  while (start < document.size()) {
    std::size_t end = document.find('\n', start);
    std::string sentence = document.substr(start, end - start);
    std::size_t at = summary.find(sentence);
    if (at != std::string::npos) positions.push_back(at);
    start = end + 1;
  }
  ASSERT_EQ(positions.size(), 2u) << summary;
  EXPECT_LT(positions[0], positions[1]) << summary;
  // No sentence of the document contains a percent sign, so one could come only from the
  // summarizer.
  EXPECT_EQ(summary.find('%'), std::string::npos) << summary;
}

TEST_F(InfoTipTest, SizeLimitIsTestedBeforeSummarizing) {
  std::optional<std::string> atLimit =
      BuildInfoTip(write("big.txt", textOfSize(kInfoTipSizeLimit)), folder_.string());
  EXPECT_EQ(atLimit, "Tessaly-Summary:\nFileSize > 300 KB, Summary not available");
  std::optional<std::string> below =
      BuildInfoTip(write("below.txt", textOfSize(kInfoTipSizeLimit - 1)), folder_.string());
  ASSERT_TRUE(below.has_value());
  EXPECT_EQ(below->rfind("Tessaly-Summary:\n", 0), 0u);
  EXPECT_EQ(below->find("FileSize"), std::string::npos) << "1,199,999 bytes are summarized";
  EXPECT_GT(below->size(), std::string("Tessaly-Summary:\n").size());
}

TEST_F(InfoTipTest, EmptyDocumentShowsTheHeadingAlone) {
  // fgets finds no line in an empty file, so BuildInfoTip drops whatever the summarizer returned
  // and gives the heading without a newline.
  EXPECT_EQ(BuildInfoTip(write("empty.txt", ""), folder_.string()), "Tessaly-Summary:");
}

TEST_F(InfoTipTest, UnopenableDocumentGivesNoTip) {
  EXPECT_FALSE(BuildInfoTip((folder_ / "missing.txt").string(), folder_.string()).has_value());
  // The document exists this time, so the missing tip comes from the opener's empty result alone.
  DocumentOpener refusing = [](const std::string&) { return std::optional<OpenedDocument>(); };
  EXPECT_FALSE(BuildInfoTip(write("a.txt", kSentences), folder_.string(), refusing).has_value());
}

TEST_F(InfoTipTest, MissingInstallRootStillGivesTheHeadingAndAText) {
  std::optional<std::string> tip = BuildInfoTip(write("library.txt", kSentences), "");
  ASSERT_TRUE(tip.has_value());
  // Which text the summarizer gives without an install root is left open, so the check covers just
  // the heading and its newline.
  EXPECT_EQ(tip->rfind("Tessaly-Summary:\n", 0), 0u);
}

TEST_F(InfoTipTest, ConcurrentTipsEqualTheSequentialOne) {
  std::string path = write("library.txt", kSentences);
  std::optional<std::string> expected = BuildInfoTip(path, folder_.string());
  ASSERT_TRUE(expected.has_value());
  // Sized before the threads start, so that each thread writes its own element and no reference
  // moves.
  std::vector<std::optional<std::string>> results(4);
  std::vector<std::thread> threads;
  for (auto& result : results) {
    threads.emplace_back([&result, &path, this] { result = BuildInfoTip(path, folder_.string()); });
  }
  // The comparison reads what the threads write, so it has to wait for all of them.
  for (std::thread& thread : threads) thread.join();
  for (const auto& result : results) EXPECT_EQ(result, expected);
}

TEST_F(InfoTipTest, EveryConversionWritesAScratchFileOfItsOwnAndLeavesNoneBehind) {
  // A stand-in PDF converter: logs its output path, fails on "broken" documents after
  // writing half a file, and otherwise writes the document's text as one paragraph.
  // It is a shell script, which only a POSIX system can start as a program.
  if (platform::programFileName("tescvpdf") != "tescvpdf") {
    GTEST_SKIP() << "the stand-in converter is a shell script";
  }
  fs::create_directories(folder_ / "DeskLore");
  const fs::path converter = folder_ / "DeskLore" / platform::programFileName("tescvpdf");
  // The script finds the log through its own path, one folder above DeskLore, and appends to it,
  // so runs side by side add lines instead of replacing each other's.
  std::ofstream(converter) << "#!/bin/sh\n"
                              "printf '%s\\n' \"$2\" >> \"$(dirname \"$0\")/../outputs.log\"\n"
                              "case \"$1\" in *broken*) printf '<p>half' > \"$2\"; exit 2;; esac\n"
                              "printf '<p>%s</p>' \"$(cat \"$1\")\" > \"$2\"\n";
  // A file made by ofstream has no execute permission, and without it the script could not be
  // started.
  fs::permissions(converter, fs::perms::owner_all);
  const std::vector<std::pair<std::string, std::string>> documents = {
      {write("apples.pdf", "Apples grow on the old trees behind the school."),
       "Apples grow on the old trees behind the school."},
      {write("rivers.pdf", "Rivers carry the melting snow down to the sea."),
       "Rivers carry the melting snow down to the sea."},
  };
  std::vector<std::thread> threads;
  std::vector<std::optional<std::string>> tips(8);
  for (std::size_t i = 0; i < tips.size(); ++i) {
    // `i` is captured by value because the loop goes on changing it. Neighbouring threads take
    // different documents, so a shared scratch file could put the wrong text into a tip.
    threads.emplace_back([&, i] {
      tips[i] = BuildInfoTip(documents[i % 2].first, folder_.string());
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < tips.size(); ++i) {
    EXPECT_EQ(tips[i], "Tessaly-Summary:\n" + documents[i % 2].second) << i;
  }
  std::optional<std::string> broken = BuildInfoTip(write("broken.pdf", "%PDF"), folder_.string());
  // The half-written output must not show: exit code 2 leads to the summarizer's message. The
  // document has a first line, so that message follows the heading.
  EXPECT_EQ(broken, "Tessaly-Summary:\nZusammenfassung konnte nicht erstellt werden");

  std::ifstream log(folder_ / "outputs.log");
  std::set<std::string> outputs;
  int conversions = 0;
  for (std::string line; std::getline(log, line); ++conversions) {
    outputs.insert(line);
    const fs::path output(line);
    EXPECT_EQ(output.parent_path(), folder_ / "tmp") << line;
    EXPECT_EQ(output.filename().string().rfind("tescnv-", 0), 0u) << line;
    EXPECT_EQ(output.extension(), ".html") << line;
  }
  // Eight threads and the broken document make 8 + 1 = 9 logged lines; the set reaches nine
  // entries only if no path occurs twice.
  EXPECT_EQ(conversions, 9);
  EXPECT_EQ(outputs.size(), 9u) << "two conversions shared a scratch file";
  // This covers the broken document too, whose half-written file must also be gone.
  EXPECT_TRUE(fs::is_empty(folder_ / "tmp"));
}

}  // namespace
}  // namespace tessaly
