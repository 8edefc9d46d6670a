// SPDX-License-Identifier: GPL-3.0-or-later
// The mail fixtures of two writers (Python's email package, s-nail with mpack): golden
// HTML byte for byte, the words of each source text, and the tescvmail program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "converters/common/htmlwriter.h"
#include "converters/mail/attachmentfiles.h"
#include "converters/mail/mailconvert.h"
#include "converters/word/wordconvert.h"
#include "platform/process.h"
#include "platform/testsupport/capture.h"
#include "textextract/latin1.h"
#include "textextract/readers.h"

namespace tessaly {
namespace {

const std::filesystem::path kMailData =
    std::filesystem::path(TESSALY_SOURCE_DIR) / "converters" / "testdata" / "mail";
const std::string kConverterFolder = std::string(TESSALY_BINARY_DIR) + "/converters/";

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fresh folder per test for scratch and output files.
class MailFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tessaly_mail_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The fixture converted in-process, attached documents read by the built converters.
  ParagraphList convert(const std::string& name, ConversionOutcome& outcome) {
    ParagraphList list;
    AttachmentFiles attachments((dir_ / "out.html").string(), kConverterFolder);
    outcome = convertMailFile((kMailData / name).string(), list, &attachments);
    return list;
  }

  std::filesystem::path dir_;
};

// Words of text, split at white space.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// The Latin-1 words of sources/<name>.txt: UTF-8 mapped as the converters map it; with
// withSubject false the first line (the subject) and the empty line after it are left out.
std::vector<std::string> sourceWords(const std::string& name, bool withSubject = true) {
  std::string utf8 = readFile(kMailData / "sources" / (name + ".txt"));
  if (!withSubject) utf8 = utf8.substr(utf8.find("\n\n") + 2);
  std::string latin1;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? b : b & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    appendLatin1(latin1, cp);
  }
  return words(latin1);
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const char* const kFixtures[] = {
    "python-german-qp.eml",      "python-english-base64.eml", "python-german-html-latin1.eml",
    "python-attachment.eml",     "python.mbox",               "snail-german.eml",
    "snail-english.eml",         "snail.mbox",                "mpack-attachment.eml",
};

TEST_F(MailFixtureTest, EveryFixtureGivesItsGoldenHtml) {
  for (const char* name : kFixtures) {
    ConversionOutcome outcome;
    ParagraphList list = convert(name, outcome);
    ASSERT_EQ(outcome.status, ConversionStatus::Converted) << name << ": " << outcome.message;
    const std::string expected = readFile(kMailData / (std::string(name) + ".expected.html"));
    EXPECT_EQ(renderHtml(list.paragraphs, list.title), expected) << name;
  }
}

TEST_F(MailFixtureTest, ExtractedWordsEqualTheSourceWordsPerWriter) {
  const std::vector<std::string> german = sourceWords("german");
  const std::vector<std::string> english = sourceWords("english");
  struct WordsCase {
    const char* fixture;
    std::vector<std::string> expected;
  };
  const WordsCase cases[] = {
      // Python's email package: quoted-printable, base64 with an HTML alternative, HTML
      // only in ISO-8859-1, an attached text document, an mbox with a quoted "From ".
      {"python-german-qp.eml", german},
      {"python-english-base64.eml", english},
      {"python-german-html-latin1.eml", german},
      {"python-attachment.eml", concat(english, sourceWords("german", false))},
      {"python.mbox", concat(german, english)},
      // s-nail: quoted-printable with soft line breaks inside words, and its mbox.
      {"snail-german.eml", german},
      {"snail-english.eml", english},
      {"snail.mbox", concat(german, english)},
  };
  for (const WordsCase& c : cases) {
    ConversionOutcome outcome;
    ParagraphList list = convert(c.fixture, outcome);
    ASSERT_EQ(outcome.status, ConversionStatus::Converted) << c.fixture << ": " << outcome.message;
    std::string all;
    for (const std::string& paragraph : list.paragraphs) all += paragraph + "\n";
    EXPECT_EQ(words(all), c.expected) << c.fixture;
  }
}

TEST_F(MailFixtureTest, ASingleMessageHasItsSubjectAsTitleAndAMailboxNone) {
  ConversionOutcome outcome;
  EXPECT_EQ(convert("snail-german.eml", outcome).title,
            "Einladung zum Sommerfest - Gr\xFC\xDF" "e aus dem B\xFC" "ro");
  EXPECT_EQ(convert("snail.mbox", outcome).title, "");
}

TEST_F(MailFixtureTest, AnAttachedWordDocumentFollowsTheBody) {
  ConversionOutcome outcome;
  ParagraphList list = convert("mpack-attachment.eml", outcome);
  ASSERT_EQ(outcome.status, ConversionStatus::Converted) << outcome.message;
  // The body, then the attachment's text as tescvwrd gives it, sentence by sentence.
  std::string all;
  for (const std::string& paragraph : list.paragraphs) all += paragraph + "\n";
  const std::vector<std::string> english = sourceWords("english");
  std::vector<std::string> got = words(all);
  ASSERT_GT(got.size(), english.size());
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + static_cast<long>(english.size())), english);
  ParagraphList word;
  ASSERT_EQ(convertWordFile((std::filesystem::path(TESSALY_SOURCE_DIR) / "converters/testdata/german.doc").string(), word)
                .status,
            ConversionStatus::Converted);
  std::string wordText;
  for (const std::string& paragraph : word.paragraphs) wordText += paragraph + "\n";
  EXPECT_EQ(std::vector<std::string>(got.begin() + static_cast<long>(english.size()), got.end()), words(wordText));
  // No scratch file is left beside the output.
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(MailFixtureTest, ProgramWritesTheGoldenFileAndRemovesItsScratchFiles) {
  const std::string program = kConverterFolder + platform::programFileName("tescvmail");
  const std::string output = (dir_ / "out.html").string();
  for (const char* name : {"python-attachment.eml", "mpack-attachment.eml"}) {
    ASSERT_EQ(platform::runAndWait(program, {program, (kMailData / name).string(), output}), 0) << name;
    EXPECT_EQ(readFile(output), readFile(kMailData / (std::string(name) + ".expected.html"))) << name;
    // The reader of converter output takes the subject as the document's title.
    DocumentRecord doc(output);
    ASSERT_EQ(readHtmlSentences(doc, output, HtmlVariant::ConvertedDocument), 1);
    EXPECT_EQ(doc.title, std::optional<std::string>("Minutes of the library committee meeting")) << name;
    std::filesystem::remove(output);
    EXPECT_TRUE(std::filesystem::is_empty(dir_)) << name;
  }
  struct FailureCase {
    const char* content;
    int status;
    const char* cause;
  };
  const FailureCase failures[] = {
      {"Dear diary,\n\ntoday nothing happened.\n", 2, "not a mail message"},
      {"Subject: Geheim\nContent-Type: multipart/encrypted; boundary=e\n\n--e\n"
       "Content-Type: application/octet-stream\n\n-----BEGIN PGP MESSAGE-----\n--e--\n",
       3, "the message is encrypted"},
  };
  for (const FailureCase& c : failures) {
    const std::string input = (dir_ / "input.eml").string();
    std::ofstream(input, std::ios::binary) << c.content;
    std::optional<platform::CapturedRun> run = platform::runAndCapture(program, {program, input, output});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->status, c.status) << c.cause;
    EXPECT_NE(run->standardError.find(c.cause), std::string::npos) << run->standardError;
    EXPECT_FALSE(std::filesystem::exists(output)) << c.cause;
    std::filesystem::remove(input);
    EXPECT_TRUE(std::filesystem::is_empty(dir_)) << c.cause;
  }
}

}  // namespace
}  // namespace tessaly
