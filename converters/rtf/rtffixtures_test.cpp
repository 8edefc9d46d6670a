// SPDX-License-Identifier: GPL-3.0-or-later
// Golden tests on RTF files that pandoc and LibreOffice wrote from one Markdown text:
// the exact HTML bytes, the words of the source text, and the program's exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "converters/common/convertermain.h"
#include "converters/common/htmlwriter.h"
#include "converters/markdown/testsupport/fixturewords.h"
#include "converters/rtf/rtfconvert.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::latin1FromUtf8;
using testing::latin1Words;
using testing::paragraphWords;
using testing::readWholeFile;

// Rooted at the TESSALY_SOURCE_DIR macro instead of the working directory of the test run.
const fs::path kTestData = fs::path(TESSALY_SOURCE_DIR) / "converters" / "testdata";

// Each name is a file stem: "pandoc" stands for rtf/pandoc.rtf and rtf/pandoc.expected.html. A new
// writer needs both files, made from the same source text, or the word comparison fails.
const char* const kWriters[] = {"pandoc", "libreoffice"};

// Bundles the outcome and the paragraphs into one value. The status is passed on unchecked, so
// each test has to assert it before it looks at the paragraphs.
Conversion convertFixture(const std::string& writer) {
  std::string bytes = readWholeFile(kTestData / "rtf" / (writer + ".rtf"));
  ParagraphList list;
  ConversionOutcome outcome = convertRtf(bytes, list);
  Conversion result;
  result.status = outcome.status;
  result.message = outcome.message;
  result.paragraphs = std::move(list.paragraphs);
  return result;
}

TEST(RtfFixturesTest, EachWriterGivesTheExpectedHtmlByteForByte) {
  for (const char* writer : kWriters) {
    SCOPED_TRACE(writer);
    Conversion result = convertFixture(writer);
    // ASSERT leaves the whole test, so a refused fixture also ends the loop for the writers after
    // it.
    ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
    // Any change to the markup from renderHtml shows up here, even when the text is the same; the
    // expected files then have to change with it.
    EXPECT_EQ(renderHtml(result.paragraphs),
              readWholeFile(kTestData / "rtf" / (std::string(writer) + ".expected.html")));
  }
}

TEST(RtfFixturesTest, EachWriterKeepsTheWordsOfTheSourceText) {
  // The source is UTF-8 while the reader delivers Latin-1, so it is converted first and both sides
  // are split into words of the same encoding.
  const std::vector<std::string> sourceWords =
      latin1Words(latin1FromUtf8(readWholeFile(kTestData / "markdown" / "text.txt")));
  // Guards against a source file that is empty or was not read, where the comparison below would
  // prove nothing.
  ASSERT_GT(sourceWords.size(), 100u);
  for (const char* writer : kWriters) {
    SCOPED_TRACE(writer);
    Conversion result = convertFixture(writer);
    ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
    // Compares vectors, so order and repetition count, not just which words occur.
    EXPECT_EQ(paragraphWords(result.paragraphs), sourceWords);
  }
}

// The program around the reader: exit 0 with the file, exit 2 and no file otherwise.
TEST(RtfFixturesTest, ProgramWritesTheFileOnlyForADocumentWithText) {
  // A name of its own, so that two builds' test runs never share the folder.
  const fs::path folder = fs::temp_directory_path() / ("tescvrtf_test_" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  struct Case {
    const char* what;
    std::string input;
    int exitCode;
  };
  // The "no text" case differs from the reader's own view: convertRtf reports such a document as
  // converted, while the program has to exit with 2 and write nothing.
  const Case cases[] = {
      {"a document", "{\\rtf1 Ein Satz.\\par}", 0},
      {"no text", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\par}", 2},
      {"not RTF", "Ein Satz.", 2},
      {"truncated", "{\\rtf1 Ein Sa", 2},
      {"empty", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path input = folder / "in.rtf";
    const fs::path output = folder / "out.html";
    {
      // The block around the stream closes and flushes it before the program opens the same file.
      // Binary mode keeps the bytes as given.
      std::ofstream out(input, std::ios::binary);
      out << c.input;
    }
    // argv needs writable, zero-terminated char pointers, which data() of a named std::string
    // gives. Both strings must live until runConverter returns.
    std::string inputArg = input.string(), outputArg = output.string();
    char program[] = "tescvrtf";
    // The closing nullptr follows the convention for argv and is not counted in the 3 passed
    // below.
    char* argv[] = {program, inputArg.data(), outputArg.data(), nullptr};
    ::testing::internal::CaptureStderr();
    int code = runConverter(3, argv, "tescvrtf", convertRtfFile);
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.exitCode) << errors;
    // Depends on the removal at the end of each round: the output name is the same for every case,
    // and a file left by the first would look like output of the next.
    EXPECT_EQ(fs::exists(output), c.exitCode == 0);
    if (c.exitCode == 0) {
      EXPECT_EQ(readWholeFile(output), renderHtml({"Ein Satz."}));
    } else {
      EXPECT_NE(errors.find("tescvrtf: "), std::string::npos);
    }
    fs::remove(output);
  }
  // Reached after failed checks too, since the loop uses only EXPECTs.
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tessaly
