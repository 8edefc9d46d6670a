// SPDX-License-Identifier: GPL-3.0-or-later
// Golden tests on a hand-written Markdown text and pandoc's two renderings of it: the
// exact HTML bytes, the words of the source text, and the program's exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "converters/common/convertermain.h"
#include "converters/common/htmlwriter.h"
#include "converters/markdown/markdownconvert.h"
#include "converters/markdown/testsupport/fixturewords.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::latin1FromUtf8;
using testing::latin1Words;
using testing::paragraphWords;
using testing::readWholeFile;

const fs::path kFolder = fs::path(TESSALY_SOURCE_DIR) / "converters" / "testdata" / "markdown";

// source.md is written by hand; pandoc wrote the others from it.
const char* const kWriters[] = {"source", "pandoc-markdown", "pandoc-gfm"};

std::vector<std::string> convertFixture(const std::string& name) {
  ParagraphList list;
  ConversionOutcome outcome = convertMarkdown(readWholeFile(kFolder / (name + ".md")), list);
  EXPECT_EQ(outcome.status, ConversionStatus::Converted) << outcome.message;
  return list.paragraphs;
}

TEST(MarkdownFixturesTest, EachWriterGivesTheExpectedHtmlByteForByte) {
  for (const char* writer : kWriters) {
    SCOPED_TRACE(writer);
    EXPECT_EQ(renderHtml(convertFixture(writer)),
              readWholeFile(kFolder / (std::string(writer) + ".expected.html")));
  }
}

TEST(MarkdownFixturesTest, EachWriterKeepsTheWordsOfTheSourceText) {
  const std::vector<std::string> sourceWords =
      latin1Words(latin1FromUtf8(readWholeFile(kFolder / "text.txt")));
  ASSERT_GT(sourceWords.size(), 100u);
  for (const char* writer : kWriters) {
    SCOPED_TRACE(writer);
    EXPECT_EQ(paragraphWords(convertFixture(writer)), sourceWords);
  }
}

TEST(MarkdownFixturesTest, ProgramWritesTheFileOnlyForADocumentWithText) {
  // A name of its own, so that two builds' test runs never share the folder.
  const fs::path folder = fs::temp_directory_path() / ("tescvmd_test_" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  struct Case {
    const char* what;
    std::string input;
    int exitCode;
  };
  const Case cases[] = {
      {"a document", "# Ein *Satz*.\n", 0},
      {"markup alone", "---\n\n***\n", 2},
      {"empty", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path input = folder / "in.md";
    const fs::path output = folder / "out.html";
    {
      std::ofstream out(input, std::ios::binary);
      out << c.input;
    }
    std::string inputArg = input.string(), outputArg = output.string();
    char program[] = "tescvmd";
    char* argv[] = {program, inputArg.data(), outputArg.data(), nullptr};
    ::testing::internal::CaptureStderr();
    int code = runConverter(3, argv, "tescvmd", convertMarkdownFile);
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.exitCode) << errors;
    EXPECT_EQ(fs::exists(output), c.exitCode == 0);
    if (c.exitCode == 0) {
      EXPECT_EQ(readWholeFile(output), renderHtml({"Ein Satz."}));
    } else {
      EXPECT_NE(errors.find("tescvmd: "), std::string::npos);
    }
    fs::remove(output);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tessaly
