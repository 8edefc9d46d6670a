// SPDX-License-Identifier: GPL-3.0-or-later
// Golden tests: every fixture made from a source text comes out of both converters with
// each source paragraph once and in order; the programs' exit codes and output files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "converters/common/convertermain.h"
#include "converters/common/htmlwriter.h"
#include "converters/pdf/pdfconvert.h"
#include "converters/word/wordconvert.h"
#include "platform/process.h"
#include "platform/testsupport/capture.h"
#include "textextract/latin1.h"

namespace tessaly {
namespace {

// Checks the PDF and Word converters on two levels. The fixture tests call them in process and
// compare the paragraphs with a list rebuilt from the source text the fixture was made from. The
// ProgramTest cases start the built executables and look at exit code, error text and what happens
// to the output file. A new fixture needs its source under "sources", a .pdf and a .doc, all with
// the same base name, and that name in the instantiation list.
const std::filesystem::path kTestData = std::filesystem::path(TESSALY_SOURCE_DIR) / "converters" / "testdata";

// UTF-8 source text to Latin-1 the way the converters map it; "~" marks a soft hyphen,
// which never shows in the text.
std::string latin1FromSource(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence length, and the mask below strips its marker bits. For
    // "\xC3\xBC" the length is 2 and the mask 0x1F, so 3 shifted by 6 bits plus 0x3C gives 0xFC.
    // The source must be valid UTF-8, as continuation bytes are taken without a check.
    int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? b : b & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (cp != '~') appendLatin1(out, cp);
  }
  return cleanParagraph(out);
}

// The paragraphs a fixture's source text stands for: headings, table cells and body
// paragraphs in order, then the page header once; directives and footers give nothing.
std::vector<std::string> expectedParagraphs(const std::string& name) {
  std::ifstream in(kTestData / "sources" / (name + ".txt"));
  std::vector<std::string> body;
  // Held back until the end, because the converters are expected to give the page header once,
  // after the body. If a source has several header lines, the last one counts.
  std::string header;
  std::string line, pending;
  // Ends a paragraph. Source lines are joined by a space until an empty line comes, and several
  // empty lines in a row add nothing because pending is empty by then.
  auto flush = [&] {
    if (!pending.empty()) body.push_back(latin1FromSource(pending));
    pending.clear();
  };
  while (std::getline(in, line)) {
    if (line.empty()) {
      flush();
    } else if (line.rfind("=header ", 0) == 0) {
      // Has to be tested before the general "=" branch, which would skip the line as a directive.
      // The 8 is the length of "=header " with its space.
      header = latin1FromSource(line.substr(8));
    } else if (line[0] == '=') {
      continue;
    } else if (line.rfind("# ", 0) == 0) {
      // Neither this branch nor the table branch calls flush, so a source needs an empty line
      // between body text and a heading or table row. Without it the heading would be listed ahead
      // of the paragraph it follows.
      body.push_back(latin1FromSource(line.substr(2)));
    } else if (line.rfind("| ", 0) == 0) {
      // Each cell becomes a paragraph of its own: "| a|b" gives "a" and "b". A closing bar adds no
      // cell, but two bars in a row add an empty one.
      std::stringstream cells(line.substr(2));
      std::string cell;
      while (std::getline(cells, cell, '|')) body.push_back(latin1FromSource(cell));
    } else {
      if (!pending.empty()) pending.push_back(' ');
      pending += line;
    }
  }
  // The last paragraph has no empty line after it when the file ends with its text.
  flush();
  if (!header.empty()) body.push_back(header);
  return body;
}

// A file conversion with its paragraphs collected.
Conversion collect(ConversionOutcome (*convert)(const std::string&, ParagraphSink&), const std::string& path) {
  // The converter hands paragraphs to the list while it runs and returns only status and message;
  // joining them gives the same type that convertPdfData returns, so the two can be compared.
  ParagraphList list;
  ConversionOutcome outcome = convert(path, list);
  return {outcome.status, outcome.message, std::move(list.paragraphs)};
}

class FixtureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FixtureTest, PdfGivesEverySourceParagraphOnceInOrder) {
  const std::string name = GetParam();
  Conversion result = collect(convertPdfFile, (kTestData / (name + ".pdf")).string());
  // Stops here on failure, so that the converter's message is reported without a long paragraph
  // mismatch after it.
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  EXPECT_EQ(result.paragraphs, expectedParagraphs(name));
}

TEST_P(FixtureTest, PdfInMemoryGivesWhatTheFileGives) {
  const std::filesystem::path path = kTestData / (std::string(GetParam()) + ".pdf");
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Conversion fromMemory = convertPdfData(bytes);
  ASSERT_EQ(fromMemory.status, ConversionStatus::Converted) << fromMemory.message;
  // Compared with the file conversion and not with the source text, so this test shows only that
  // both ways in agree; the test above ties the file conversion to the source.
  EXPECT_EQ(fromMemory.paragraphs, collect(convertPdfFile, path.string()).paragraphs);
}

TEST_P(FixtureTest, WordGivesEverySourceParagraphOnceInOrder) {
  const std::string name = GetParam();
  Conversion result = collect(convertWordFile, (kTestData / (name + ".doc")).string());
  ASSERT_EQ(result.status, ConversionStatus::Converted) << result.message;
  EXPECT_EQ(result.paragraphs, expectedParagraphs(name));
}

// Each name runs through all the FixtureTest cases: four names and three cases make twelve tests.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTest, ::testing::Values("german", "english", "columns", "table"));

TEST(PdfMemoryTest, EncryptedDamagedAndForeignBytesAreRefused) {
  std::ifstream in(kTestData / "encrypted.pdf", std::ios::binary);
  const std::string encrypted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ifstream german(kTestData / "german.pdf", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(german)), std::istreambuf_iterator<char>());
  struct MemoryCase {
    const char* name;
    std::string bytes;
    ConversionStatus status;
  };
  // The last case keeps a genuine beginning but loses the end of the file, where a PDF says where
  // its cross-reference table is. So a correct header alone must not be enough to be accepted.
  const MemoryCase cases[] = {
      {"encrypted", encrypted, ConversionStatus::Encrypted},
      {"empty", "", ConversionStatus::Unreadable},
      {"header only", "%PDF-1.4\n", ConversionStatus::Unreadable},
      {"not a PDF", "no document at all", ConversionStatus::Unreadable},
      {"first 200 bytes of a PDF", whole.substr(0, 200), ConversionStatus::Unreadable},
  };
  for (const MemoryCase& c : cases) {
    Conversion result = convertPdfData(c.bytes);
    EXPECT_EQ(result.status, c.status) << c.name << ": " << result.message;
    // A refusal has to be complete: no paragraphs that were read before the problem showed, and a
    // message that gives the reason.
    EXPECT_TRUE(result.paragraphs.empty()) << c.name;
    EXPECT_FALSE(result.message.empty()) << c.name;
  }
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps the folders of tests that run at the same time apart.
    dir_ = std::filesystem::temp_directory_path() / ("tessaly_converters_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  int run(const char* program, const std::vector<std::string>& arguments) {
    const std::string path = std::string(TESSALY_BINARY_DIR) + "/converters/" + platform::programFileName(program);
    // The program's path comes first in its own argument list, as argv[0]; the arguments of the
    // test follow it.
    std::vector<std::string> argv = {path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return platform::runAndWait(path, argv);
  }
  std::string output() const { return (dir_ / "out.html").string(); }
  std::filesystem::path dir_;
};

TEST_F(ProgramTest, ExitCodesAndOutputFiles) {
  const std::string garbage = (dir_ / "garbage.bin").string();
  std::ofstream(garbage) << "no document at all";
  struct ProgramCase {
    const char* program;
    std::string input;
    int exitCode;
  };
  // Encrypted input has its own exit code 3, while unreadable, foreign and missing files share 2.
  // The PDF given to the Word converter shows that a well-formed file of the wrong kind is refused
  // too.
  const ProgramCase cases[] = {
      {"tescvpdf", (kTestData / "german.pdf").string(), 0},
      {"tescvwrd", (kTestData / "german.doc").string(), 0},
      {"tescvpdf", (kTestData / "encrypted.pdf").string(), 3},
      {"tescvpdf", garbage, 2},
      {"tescvwrd", garbage, 2},
      {"tescvwrd", (kTestData / "german.pdf").string(), 2},
      {"tescvpdf", (dir_ / "missing.pdf").string(), 2},
      {"tescvwrd", (dir_ / "missing.doc").string(), 2},
  };
  for (const ProgramCase& c : cases) {
    // Put back before each case. The file must be gone after a failed run, so a converter that
    // merely wrote nothing would not pass.
    std::ofstream(output()) << "stale output of an earlier run";
    EXPECT_EQ(run(c.program, {c.input, output()}), c.exitCode) << c.program << " " << c.input;
    EXPECT_EQ(std::filesystem::exists(output()), c.exitCode == 0) << c.program << " " << c.input;
  }
}

TEST_F(ProgramTest, WritesLatin1HtmlParagraphs) {
  // The input path is passed with literal quotes around it, and the program must still find the
  // file.
  ASSERT_EQ(run("tescvwrd", {"\"" + (kTestData / "table.doc").string() + "\"", output()}), 0);
  std::ifstream in(output(), std::ios::binary);
  std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Two neighbouring table cells come out as separate paragraphs. The umlauts are expected as the
  // single bytes E4 and FC, so UTF-8 output would not match.
  EXPECT_NE(html.find("\n<p>H\xE4ngeregister gr\xFCn</p>\n<p>12,90 Euro</p>\n"), std::string::npos) << html;
}

TEST_F(ProgramTest, WritingIntoAFullDeviceFailsWithTheCauseAndKeepsTheDevice) {
  const std::filesystem::path full = "/dev/full";
  // The device can be opened like a file, but each write to it fails for lack of space. Systems
  // without it skip the test.
  if (!std::filesystem::is_character_file(full)) GTEST_SKIP() << "no /dev/full here";
  for (const char* program : {"tescvpdf", "tescvwrd"}) {
    const std::string input = (kTestData / (std::string(program) == "tescvpdf" ? "german.pdf" : "german.doc")).string();
    const std::string path = std::string(TESSALY_BINARY_DIR) + "/converters/" + platform::programFileName(program);
    std::optional<platform::CapturedRun> run = platform::runAndCapture(path, {path, input, full.string()});
    ASSERT_TRUE(run) << program;
    EXPECT_EQ(run->status, 2) << program;
    EXPECT_NE(run->standardError.find("cannot write /dev/full: No space left on device"), std::string::npos)
        << program << ": " << run->standardError;
    // Taken for a stale output file, the device would be gone and a plain file in its place.
    EXPECT_TRUE(std::filesystem::is_character_file(full)) << program;
  }
}

TEST_F(ProgramTest, AWriteFailingHalfwayLeavesNoFileBehind) {
  // A file size limit makes the write fail with the output half written, as a full disk
  // would; the ignored signal lets the program see the error instead of being killed.
  const std::filesystem::path shell = "/bin/sh";
  if (!std::filesystem::exists(shell)) GTEST_SKIP() << "no POSIX shell here";
  for (const char* program : {"tescvpdf", "tescvwrd"}) {
    const std::string input = (kTestData / (std::string(program) == "tescvpdf" ? "english.pdf" : "english.doc")).string();
    const std::string path = std::string(TESSALY_BINARY_DIR) + "/converters/" + platform::programFileName(program);
    std::ofstream(output()) << "stale output of an earlier run";
    // The shell takes the values after the script as $0, $1 and $2, so the paths need no quoting
    // inside it. exec replaces the shell, which passes on the limit and the ignored signal and
    // makes the status the converter's own. The limit is a single block, so the fixture's HTML has
    // to be longer than that.
    std::optional<platform::CapturedRun> run = platform::runAndCapture(
        shell.string(), {"sh", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$1\" \"$2\"", path, input, output()});
    ASSERT_TRUE(run) << program;
    EXPECT_EQ(run->status, 2) << program;
    EXPECT_NE(run->standardError.find("cannot write " + output() + ": File too large"), std::string::npos)
        << program << ": " << run->standardError;
    // The inputs lie in the test data folder, so dir_ must be empty once the stale output and any
    // temporary file are gone.
    EXPECT_TRUE(std::filesystem::is_empty(dir_)) << program << ": no output and no temporary file";
  }
}

TEST_F(ProgramTest, AHugeWordFileWithADamagedHeaderIsRefusedForItsHeader) {
  // 3 GiB, sparse: a compound file signature and nothing else. The header must be judged
  // before the file's size or content matter.
  const std::filesystem::path huge = dir_ / "huge.doc";
  {
    // The inner block closes the stream, so the signature is in the file before its size is
    // changed.
    std::ofstream out(huge, std::ios::binary);
    out.write("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  }
  // The added part reads as zeros, so every header field after the signature is zero. The size is
  // 3221225472 bytes, more than a signed 32-bit number holds, and the shift is done in uintmax_t
  // because an int would overflow.
  std::filesystem::resize_file(huge, std::uintmax_t{3} << 30);
  const std::string path = std::string(TESSALY_BINARY_DIR) + "/converters/" + platform::programFileName("tescvwrd");
  std::optional<platform::CapturedRun> run = platform::runAndCapture(path, {path, huge.string(), output()});
  ASSERT_TRUE(run);
  EXPECT_EQ(run->status, 2);
  EXPECT_NE(run->standardError.find("damaged compound file header"), std::string::npos) << run->standardError;
  EXPECT_FALSE(std::filesystem::exists(output()));
}

TEST_F(ProgramTest, WrongArgumentCountGivesUsage) {
  // Exactly two arguments are accepted: none, one and three all end with 2, the same code as an
  // unreadable document.
  EXPECT_EQ(run("tescvpdf", {}), 2);
  EXPECT_EQ(run("tescvwrd", {"only-one"}), 2);
  EXPECT_EQ(run("tescvwrd", {"a", "b", "c"}), 2);
}

}  // namespace
}  // namespace tessaly
