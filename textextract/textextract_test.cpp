// SPDX-License-Identifier: GPL-3.0-or-later
// textExtract: quote removal, the two extension tables, the scratch file and the
// converter start, with the stub converter program standing in for the converters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"
#include "textextract/testsupport/extractsupport.h"
#include "textextract/testsupport/stubconverter.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

using testing::installStubConverter;
using testing::readWholeFile;
using testing::ScratchFolder;
using testing::sentenceTexts;
using Sentences = std::vector<std::string>;

// What every fake converter writes: two links and a paragraph, so the reader variant
// shows in the sentences (the PDF variant ignores anchors).
constexpr const char* kConvertedHtml =
    "<a href=1>One</a> <a href=2>Two</a><p>Drei vier.</p>";
const Sentences kConvertedPdfSentences = {"One Two", "Drei vier."};
const Sentences kConvertedDocumentSentences = {"One ", "Two", "Drei vier."};
const Sentences kMarkupSentences = {"Eins ", "zwei.", "Drei"};
const Sentences kPlainSentences = {"Eins <p>zwei.", "Drei"};

class TextExtractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    converterFolder_ = folder_.file("bin") + "/";
    std::filesystem::create_directories(converterFolder_);
    std::filesystem::create_directories(folder_.file("my.docs"));
    scratch_ = folder_.file("scratch.html");
    // Each converter logs its three arguments (one per line) to <name>.args beside it
    // and writes kConvertedHtml to its output path.
    for (const char* name : {"tescvpdf", "tescvwrd", "tescvbin"}) {
      installStubConverter(converterFolder_, name,
                           {"log", std::string("write ") + kConvertedHtml});
    }
  }

  std::string argumentsSeenBy(const std::string& name) {
    return readWholeFile(converterFolder_ + name + ".args");
  }

  std::string document(const std::string& name, const std::string& bytes) {
    return folder_.write(name, bytes);
  }

  ScratchFolder folder_;
  std::string converterFolder_;
  std::string scratch_;
};

struct ExtractCase {
  const char* fileName;
  ExtensionTable table;
  short expected;
  const char* converter;  // the converter that must have run, or nullptr
  const Sentences* sentences;
};

TEST_F(TextExtractTest, ChoosesHandlingByExtension) {
  const Sentences none;
  const ExtractCase cases[] = {
      {"page.htm", ExtensionTable::Summarizer, 1, nullptr, &kMarkupSentences},
      {"PAGE.HTML", ExtensionTable::Summarizer, 1, nullptr, &kMarkupSentences},
      {"data.Xml", ExtensionTable::Finder, 1, nullptr, &kMarkupSentences},
      {"notes.TXT", ExtensionTable::Summarizer, 1, nullptr, &kPlainSentences},
      {"main.cpp", ExtensionTable::Finder, 1, nullptr, &kPlainSentences},
      {"main.c", ExtensionTable::Finder, 1, nullptr, &kPlainSentences},
      {"main.H", ExtensionTable::Finder, 1, nullptr, &kPlainSentences},
      {"main.hpp", ExtensionTable::Finder, 1, nullptr, &kPlainSentences},
      {"main.cpp", ExtensionTable::Summarizer, 0, nullptr, &none},
      {"main.h", ExtensionTable::Summarizer, 0, nullptr, &none},
      {"table.xls", ExtensionTable::Summarizer, 0, nullptr, &none},
      {"slides.ppt", ExtensionTable::Summarizer, 0, nullptr, &none},
      {"table.xls", ExtensionTable::Finder, 1, "tescvbin", &kConvertedDocumentSentences},
      {"slides.PPT", ExtensionTable::Finder, 1, "tescvbin", &kConvertedDocumentSentences},
      {"report.Pdf", ExtensionTable::Summarizer, 1, "tescvpdf", &kConvertedPdfSentences},
      {"letter.doc", ExtensionTable::Summarizer, 1, "tescvwrd",
       &kConvertedDocumentSentences},
      {"readme", ExtensionTable::Finder, 0, nullptr, &none},
      {"my.docs/readme", ExtensionTable::Finder, 0, nullptr, &none},
      {"image.png", ExtensionTable::Finder, 0, nullptr, &none},
      {"page.htm.bak", ExtensionTable::Finder, 0, nullptr, &none},
      {"archive.docx", ExtensionTable::Finder, 0, nullptr, &none},
  };
  for (const ExtractCase& c : cases) {
    SCOPED_TRACE(c.fileName);
    std::filesystem::remove(converterFolder_ + "tescvpdf.args");
    std::filesystem::remove(converterFolder_ + "tescvwrd.args");
    std::filesystem::remove(converterFolder_ + "tescvbin.args");
    DocumentRecord doc(document(c.fileName, "Eins <p>zwei.\n\nDrei"));
    EXPECT_EQ(textExtract(doc, converterFolder_, scratch_, c.table), c.expected);
    EXPECT_EQ(sentenceTexts(doc), *c.sentences);
    for (const char* name : {"tescvpdf", "tescvwrd", "tescvbin"}) {
      bool ran = std::filesystem::exists(converterFolder_ + name + ".args");
      EXPECT_EQ(ran, c.converter != nullptr && std::string(c.converter) == name) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch_));
  }
}

TEST_F(TextExtractTest, ConverterGetsThreeSeparateArguments) {
  // Spaces, quotes and shell syntax in the path reach the converter unchanged and run
  // nothing. Windows file names cannot hold double quotes, so there the name has none.
  std::filesystem::create_directories(folder_.file("my docs"));
  const bool windowsNames = platform::pathSeparator() == '\\';
  std::string path = document(windowsNames ? "my docs/a $(touch pwned) 'b' c.pdf"
                                           : "my docs/a $(touch pwned) 'b' \"c\".pdf",
                              "%PDF");
  DocumentRecord doc(path);
  EXPECT_EQ(textExtract(doc, converterFolder_, scratch_, ExtensionTable::Summarizer), 1);
  std::string program = converterFolder_ + platform::programFileName("tescvpdf");
  EXPECT_EQ(argumentsSeenBy("tescvpdf"), program + "\n" + path + "\n" + scratch_ + "\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(folder_.file("pwned")));
}

TEST_F(TextExtractTest, SurroundingQuotesAreRemovedInPlace) {
  std::string path = document("Bericht.htm", "Eins <p>zwei.\n\nDrei");
  DocumentRecord doc("\"" + path + "\"");
  EXPECT_EQ(textExtract(doc, converterFolder_, scratch_, ExtensionTable::Summarizer), 1);
  EXPECT_EQ(doc.path, path);
  EXPECT_EQ(sentenceTexts(doc), kMarkupSentences);

  // An opening quote without a closing one: the path keeps its last character.
  std::string unbalanced = document("Notiz.txt", "Eins zwei.");
  DocumentRecord opening("\"" + unbalanced);
  EXPECT_EQ(textExtract(opening, converterFolder_, scratch_, ExtensionTable::Summarizer), 1);
  EXPECT_EQ(opening.path, unbalanced);

  // A lone quote leaves an empty path behind.
  DocumentRecord lone("\"");
  EXPECT_EQ(textExtract(lone, converterFolder_, scratch_, ExtensionTable::Finder), 0);
  EXPECT_EQ(lone.path, "");
}

TEST_F(TextExtractTest, OnlyAClosingQuoteStillChoosesTheConverter) {
  // The path keeps its closing quote and goes to the converter as it is; a Windows
  // command line cannot carry a double quote inside an argument, so there it cannot start.
  if (platform::pathSeparator() == '\\') {
    GTEST_SKIP() << "a double quote cannot be passed in a Windows program argument";
  }
  // The extension is still recognised (".PDF\"").
  DocumentRecord closing(document("Scan.PDF", "%PDF") + "\"");
  EXPECT_EQ(textExtract(closing, converterFolder_, scratch_, ExtensionTable::Summarizer), 1);
  EXPECT_EQ(sentenceTexts(closing), kConvertedPdfSentences);
}

TEST_F(TextExtractTest, StaleScratchNeverReachesTheReader) {
  const std::string stale = "<p>Alt und falsch.</p>";
  // Deleted on every call, also when no converter runs.
  folder_.write("scratch.html", stale);
  DocumentRecord text(document("notes.txt", "Neu."));
  EXPECT_EQ(textExtract(text, converterFolder_, scratch_, ExtensionTable::Summarizer), 1);
  EXPECT_FALSE(std::filesystem::exists(scratch_));

  folder_.write("scratch.html", stale);
  DocumentRecord unknown(document("notes.xyz", "Neu."));
  EXPECT_EQ(textExtract(unknown, converterFolder_, scratch_, ExtensionTable::Summarizer), 0);
  EXPECT_FALSE(std::filesystem::exists(scratch_));

  // A missing converter: the stale output is gone, so the PDF yields nothing.
  folder_.write("scratch.html", stale);
  std::string emptyFolder = folder_.file("empty") + "/";
  std::filesystem::create_directories(emptyFolder);
  DocumentRecord pdf(document("report.pdf", "%PDF"));
  EXPECT_EQ(textExtract(pdf, emptyFolder, scratch_, ExtensionTable::Finder), 0);
  EXPECT_EQ(pdf.firstSentence, nullptr);
  EXPECT_EQ(pdf.sentenceCount, 0);
  EXPECT_FALSE(std::filesystem::exists(scratch_));
}

TEST_F(TextExtractTest, ConverterThatWritesNothingGivesZero) {
  installStubConverter(converterFolder_, "tescvwrd", {"exit 3"});
  DocumentRecord doc(document("letter.doc", "x"));
  EXPECT_EQ(textExtract(doc, converterFolder_, scratch_, ExtensionTable::Finder), 0);
  EXPECT_EQ(doc.sentenceCount, 0);
}

TEST_F(TextExtractTest, MissingAndUnreadableDocuments) {
  DocumentRecord missing(folder_.file("missing.htm"));
  EXPECT_EQ(textExtract(missing, converterFolder_, scratch_, ExtensionTable::Finder), 0);
  std::filesystem::create_directories(folder_.file("folder.txt"));
  DocumentRecord aFolder(folder_.file("folder.txt"));
  EXPECT_EQ(textExtract(aFolder, converterFolder_, scratch_, ExtensionTable::Finder), 0);
  DocumentRecord empty(document("empty.htm", ""));
  EXPECT_EQ(textExtract(empty, converterFolder_, scratch_, ExtensionTable::Finder), 1);
  EXPECT_EQ(empty.sentenceCount, 0);
}

TEST(IsRecognisedExtension, FollowsTheTable) {
  EXPECT_TRUE(isRecognisedExtension("a.HtM", ExtensionTable::Summarizer));
  EXPECT_TRUE(isRecognisedExtension("a.pdf\"", ExtensionTable::Summarizer));
  EXPECT_TRUE(isRecognisedExtension("a.hpp", ExtensionTable::Finder));
  EXPECT_FALSE(isRecognisedExtension("a.hpp", ExtensionTable::Summarizer));
  EXPECT_FALSE(isRecognisedExtension("a.pdf\"\"", ExtensionTable::Finder));
  EXPECT_FALSE(isRecognisedExtension("a.", ExtensionTable::Finder));
  EXPECT_FALSE(isRecognisedExtension("", ExtensionTable::Finder));
}

// The list a file chooser offers is the table: every extension in it is recognised in
// either letter case, and the finder's extra types are the finder's only.
TEST(RecognisedExtensions, ListTheTableOfEachCaller) {
  for (ExtensionTable table : {ExtensionTable::Finder, ExtensionTable::Summarizer}) {
    const std::vector<std::string> extensions = recognisedExtensions(table);
    ASSERT_FALSE(extensions.empty());
    for (const std::string& extension : extensions) {
      EXPECT_EQ(extension[0], '.');
      EXPECT_TRUE(isRecognisedExtension("a" + extension, table)) << extension;
      std::string upper = extension;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_NE(upper, extension) << "listed in lower case";
      EXPECT_TRUE(isRecognisedExtension("a" + upper, table)) << upper;
    }
  }
  const std::vector<std::string> finder = recognisedExtensions(ExtensionTable::Finder);
  const std::vector<std::string> summarizer = recognisedExtensions(ExtensionTable::Summarizer);
  for (const char* extension : {".txt", ".pdf", ".doc", ".htm", ".cpp", ".ppt"}) {
    EXPECT_NE(std::find(finder.begin(), finder.end(), extension), finder.end()) << extension;
  }
  EXPECT_EQ(std::find(summarizer.begin(), summarizer.end(), ".cpp"), summarizer.end());
  EXPECT_EQ(std::find(finder.begin(), finder.end(), ".jpg"), finder.end());
}

}  // namespace
}  // namespace tessaly
