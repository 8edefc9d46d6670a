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
#include "textextract/testsupport/containerbytes.h"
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

const std::string& rtfBytes() {
  static const std::string rtf = "{\\rtf1\\ansi Eins zwei.}";
  return rtf;
}

// What every fake converter writes: two links and a paragraph, so the reader variant
// shows in the sentences (the PDF variant ignores anchors).
constexpr const char* kConvertedHtml =
    "<a href=1>One</a> <a href=2>Two</a><p>Drei vier.</p>";
const Sentences kConvertedPdfSentences = {"One Two", "Drei vier."};
const Sentences kConvertedDocumentSentences = {"One ", "Two", "Drei vier."};
const Sentences kMarkupSentences = {"Eins ", "zwei.", "Drei"};
const Sentences kPlainSentences = {"Eins <p>zwei.", "Drei"};

constexpr const char* kConverters[] = {"tescvpdf", "tescvwrd",  "tescvbin", "tescvoox",
                                       "tescvodf", "tescvepub", "tescvrtf", "tescvmd",
                                       "tescvmail"};

class TextExtractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    converterFolder_ = folder_.file("bin") + "/";
    std::filesystem::create_directories(converterFolder_);
    std::filesystem::create_directories(folder_.file("my.docs"));
    scratch_ = folder_.file("scratch.html");
    // Each converter logs its three arguments (one per line) to <name>.args beside it
    // and writes kConvertedHtml to its output path.
    for (const char* name : kConverters) {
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

  // Extracts a file of the given name and bytes, and checks the result, the sentences
  // and which converter (of all) ran.
  void expectExtraction(const std::string& fileName, const std::string& bytes,
                        ExtensionTable table, short expected, const char* converter,
                        const Sentences& sentences) {
    for (const char* name : kConverters) {
      std::filesystem::remove(converterFolder_ + name + ".args");
    }
    DocumentRecord doc(document(fileName, bytes));
    EXPECT_EQ(textExtract(doc, converterFolder_, scratch_, table), expected);
    EXPECT_EQ(sentenceTexts(doc), sentences);
    for (const char* name : kConverters) {
      bool ran = std::filesystem::exists(converterFolder_ + name + ".args");
      EXPECT_EQ(ran, converter != nullptr && std::string(converter) == name) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch_));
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
      {"archive.zip", ExtensionTable::Finder, 0, nullptr, &none},
      {"letter.docx", ExtensionTable::Summarizer, 1, "tescvoox", &kConvertedDocumentSentences},
      {"macros.DOCM", ExtensionTable::Finder, 1, "tescvoox", &kConvertedDocumentSentences},
      {"sheet.xlsx", ExtensionTable::Summarizer, 1, "tescvoox", &kConvertedDocumentSentences},
      {"template.potx", ExtensionTable::Finder, 1, "tescvoox", &kConvertedDocumentSentences},
      {"text.odt", ExtensionTable::Summarizer, 1, "tescvodf", &kConvertedDocumentSentences},
      {"calc.Ods", ExtensionTable::Finder, 1, "tescvodf", &kConvertedDocumentSentences},
      {"talk.otp", ExtensionTable::Summarizer, 1, "tescvodf", &kConvertedDocumentSentences},
      {"book.epub", ExtensionTable::Summarizer, 1, "tescvepub", &kConvertedDocumentSentences},
      {"letter.rtf", ExtensionTable::Finder, 1, "tescvrtf", &kConvertedDocumentSentences},
      {"notes.md", ExtensionTable::Summarizer, 1, "tescvmd", &kConvertedDocumentSentences},
      {"notes.markdown", ExtensionTable::Finder, 1, "tescvmd", &kConvertedDocumentSentences},
      {"message.eml", ExtensionTable::Summarizer, 1, "tescvmail", &kConvertedDocumentSentences},
      {"inbox.mbox", ExtensionTable::Finder, 1, "tescvmail", &kConvertedDocumentSentences},
  };
  for (const ExtractCase& c : cases) {
    SCOPED_TRACE(c.fileName);
    expectExtraction(c.fileName, "Eins <p>zwei.\n\nDrei", c.table, c.expected, c.converter,
                     *c.sentences);
  }
}

// A clear content mark decides against the extension; HTML and XML openings only
// against a binary format; a container of no named format leaves it to the extension.
TEST_F(TextExtractTest, ChoosesHandlingByContent) {
  const Sentences none;
  const std::string docx = testing::storedZip(
      {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w:document/>"}});
  const std::string xlsx =
      testing::storedZip({{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<w/>"}});
  const std::string plainZip = testing::storedZip({{"notes.txt", "Eins zwei."}});
  const std::string word97 = testing::compoundFile({"WordDocument", "1Table"});
  const std::string excel97 = testing::compoundFile({"Workbook"});
  const std::string otherCompound = testing::compoundFile({"__properties_version1.0"});
  const std::string pdf = "%PDF-1.4\n1 0 obj\nendobj\n%%EOF\n";
  const std::string html = "<html>Eins <p>zwei.\n\nDrei";
  const std::string jpeg = "\xFF\xD8\xFF\xE0 JFIF";
  const Sentences htmlAsPlainText = {"<html>Eins <p>zwei.", "Drei"};
  struct ContentCase {
    const char* fileName;
    const std::string* bytes;
    ExtensionTable table;
    short expected;
    const char* converter;
    const Sentences* sentences;
  };
  const auto summarizer = ExtensionTable::Summarizer;
  const auto finder = ExtensionTable::Finder;
  const ContentCase cases[] = {
      // Today's documents keep their path.
      {"letter.doc", &word97, summarizer, 1, "tescvwrd", &kConvertedDocumentSentences},
      {"report.pdf", &pdf, summarizer, 1, "tescvpdf", &kConvertedPdfSentences},
      {"table.xls", &excel97, finder, 1, "tescvbin", &kConvertedDocumentSentences},
      {"page.htm", &html, finder, 1, nullptr, &kMarkupSentences},
      {"notes.txt", &html, summarizer, 1, nullptr, &htmlAsPlainText},
      {"main.cpp", &html, finder, 1, nullptr, &htmlAsPlainText},
      // A clear mark decides.
      {"letter.doc", &docx, summarizer, 1, "tescvoox", &kConvertedDocumentSentences},
      {"notes.txt", &pdf, summarizer, 1, "tescvpdf", &kConvertedPdfSentences},
      {"page.htm", &pdf, finder, 1, "tescvpdf", &kConvertedPdfSentences},
      {"letter.doc", &rtfBytes(), finder, 1, "tescvrtf", &kConvertedDocumentSentences},
      {"letter.docx", &word97, summarizer, 1, "tescvwrd", &kConvertedDocumentSentences},
      {"report", &pdf, finder, 1, "tescvpdf", &kConvertedPdfSentences},
      // Weak marks overrule binary formats only.
      {"table.xls", &html, finder, 1, nullptr, &kMarkupSentences},
      {"letter.doc", &html, summarizer, 1, nullptr, &kMarkupSentences},
      {"notes.md", &html, summarizer, 1, "tescvmd", &kConvertedDocumentSentences},
      {"report", &html, finder, 0, nullptr, &none},
      // The table decides whether the content's format is read at all.
      {"table.xls", &xlsx, summarizer, 1, "tescvoox", &kConvertedDocumentSentences},
      {"sheet.xlsx", &excel97, summarizer, 0, nullptr, &none},
      {"sheet.xlsx", &excel97, finder, 1, "tescvbin", &kConvertedDocumentSentences},
      // Containers without a named format: the extension's converter names the damage.
      {"damaged.docx", &plainZip, summarizer, 1, "tescvoox", &kConvertedDocumentSentences},
      {"old.doc", &otherCompound, summarizer, 1, "tescvwrd", &kConvertedDocumentSentences},
      // Not documents.
      {"report.pdf", &plainZip, finder, 0, nullptr, &none},
      {"letter.doc", &jpeg, finder, 0, nullptr, &none},
      {"notes.txt", &jpeg, summarizer, 0, nullptr, &none},
  };
  for (const ContentCase& c : cases) {
    SCOPED_TRACE(std::string(c.fileName) + " holding " + c.bytes->substr(0, 12));
    expectExtraction(c.fileName, *c.bytes, c.table, c.expected, c.converter, *c.sentences);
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

// A build's stamp records these programs: each once, the three older ones first in their
// old order, and every program a format of the table is converted with.
TEST(ConverterProgramNames, NameEachConverterOnce) {
  const std::vector<std::string> names = converterProgramNames();
  const std::vector<std::string> expected = {"tescvpdf", "tescvwrd", "tescvbin", "tescvoox",
                                             "tescvodf", "tescvepub", "tescvrtf", "tescvmd",
                                             "tescvmail"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace tessaly
