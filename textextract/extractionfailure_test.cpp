// SPDX-License-Identifier: GPL-3.0-or-later
// The cause named when a document gives no text, with the stub converter program standing
// in for the converters: their exit status and output decide the cause.
#include "textextract/extractionfailure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"
#include "textextract/testsupport/containerbytes.h"
#include "textextract/testsupport/extractsupport.h"
#include "textextract/testsupport/stubconverter.h"

namespace tessaly {
namespace {

struct FailureCase {
  const char* name;
  const char* document;  // file name in the scratch folder
  const char* contents;  // its bytes, or nullptr: the file does not exist
  // Steps of the stand-in tescvpdf (see stubconverter_main.cpp), or none: no converter.
  std::optional<std::vector<std::string>> converterSteps;
  short result;         // what textExtract returns
  int converterStatus;  // the status it reports (unused when no converter runs)
  std::string cause;    // what extractionFailure says; <bin> and <tescvpdf> filled in
};

// Runs textExtract on the case's document with the converter folder `bin` set up by
// `installConverter`, and checks the result, the converter run and the cause named.
void expectCause(const FailureCase& c,
                 const std::function<void(const std::string& bin)>& installConverter) {
  testing::ScratchFolder folder("extractionfailure");
  const std::string bin = folder.file("bin") + "/";
  std::filesystem::create_directories(bin);
  installConverter(bin);
  const std::string path =
      c.contents != nullptr ? folder.write(c.document, c.contents) : folder.file(c.document);
  DocumentRecord doc(path);
  ConverterRun run;
  const short result =
      textExtract(doc, bin, folder.file("out.html"), ExtensionTable::Summarizer, &run);
  EXPECT_EQ(result, c.result) << c.name;
  if (run.used) {
    EXPECT_EQ(run.program, bin + platform::programFileName("tescvpdf")) << c.name;
    EXPECT_EQ(run.status, c.converterStatus) << c.name;
  }
  EXPECT_EQ(run.used, std::string(c.document) == "a.pdf") << c.name;
  // The causes name the converter by its file name ("tescvpdf.exe" on Windows).
  std::string cause = c.cause;
  if (std::string::size_type at = cause.find("<bin>"); at != std::string::npos) {
    cause.replace(at, 5, bin);
  }
  if (std::string::size_type at = cause.find("<tescvpdf>"); at != std::string::npos) {
    cause.replace(at, 10, platform::programFileName("tescvpdf"));
  }
  EXPECT_EQ(extractionFailure(doc, result, run, ExtensionTable::Summarizer), cause) << c.name;
  EXPECT_FALSE(std::filesystem::exists(folder.file("out.html"))) << c.name;
}

TEST(ExtractionFailure, NamesTheCauseOfADocumentWithoutText) {
  using Steps = std::vector<std::string>;
  const FailureCase cases[] = {
      {"converted", "a.pdf", "%PDF", Steps{"write <p>Ein Satz.</p>"}, 1, 0, ""},
      {"converter refuses a damaged file", "a.pdf", "%PDF",
       Steps{"stderr damaged\\n", "exit 2"}, 0, 2,
       "<tescvpdf> could not convert it: it is damaged, not of its format, or holds no text"},
      {"converter reports encryption", "a.pdf", "%PDF", Steps{"exit 3"}, 0, 3,
       "it is encrypted; <tescvpdf> cannot read it"},
      {"converter missing", "a.pdf", "%PDF", std::nullopt, 0, -1,
       "the converter program <bin><tescvpdf> could not be started"},
      {"converter succeeds without output", "a.pdf", "%PDF", Steps{"exit 0"}, 0, 0,
       "<tescvpdf> wrote no text for it"},
      {"converter output without text", "a.pdf", "%PDF", Steps{"write <p> </p>"}, 1, 0,
       "it holds no text"},
      {"other failure", "a.pdf", "%PDF", Steps{"exit 1"}, 0, 1,
       "<tescvpdf> failed with exit status 1"},
      {"half a file from a failed converter", "a.pdf", "%PDF",
       Steps{"write <p>Ein halber", "exit 1"}, 0, 1, "<tescvpdf> failed with exit status 1"},
      {"missing file", "gone.txt", nullptr, std::nullopt, 0, 0,
       "it cannot be opened for reading"},
      {"empty text file", "empty.txt", "", std::nullopt, 1, 0, "it holds no text"},
      {"unknown type", "drawing.odg", "Text.", std::nullopt, 0, 0,
       "its type is not one that text extraction reads"},
  };
  for (const FailureCase& c : cases) {
    expectCause(c, [&c](const std::string& bin) {
      if (c.converterSteps) testing::installStubConverter(bin, "tescvpdf", *c.converterSteps);
    });
  }
}

// Content of a type the table does not read is refused before any reader or converter
// runs, and the cause names the type.
TEST(ExtractionFailure, NamesTheTypeOfContentThatIsNotRead) {
  struct Case {
    const char* document;
    std::string contents;
    ExtensionTable table;
    const char* cause;
  };
  const Case cases[] = {
      {"scan.pdf", "\xFF\xD8\xFF\xE0\0\x10JFIF\0", ExtensionTable::Finder,
       "it is a JPEG image, not a document"},
      {"photo.jpg", "\xFF\xD8\xFF\xE0\0\x10JFIF\0", ExtensionTable::Summarizer,
       "it is a JPEG image, not a document"},
      {"report.pdf", testing::storedZip({{"notes.txt", "Hallo"}}), ExtensionTable::Finder,
       "it is a ZIP archive, not a document"},
      {"notes.txt", testing::storedZip({{"notes.txt", "Hallo"}}), ExtensionTable::Finder,
       "it is a ZIP archive, not a document"},
      {"secret.docx", testing::compoundFile({"EncryptionInfo", "EncryptedPackage"}),
       ExtensionTable::Summarizer,
       "it is an encrypted Office document, which cannot be read without its password"},
      {"budget.doc", testing::compoundFile({"Workbook"}), ExtensionTable::Summarizer,
       "it is an Excel 97-2003 workbook (.xls), a type this program does not read"},
  };
  for (const Case& c : cases) {
    testing::ScratchFolder folder("extractionfailure");
    const std::string bin = folder.file("bin") + "/";
    std::filesystem::create_directories(bin);
    for (const char* name : {"tescvpdf", "tescvwrd", "tescvbin", "tescvoox"}) {
      testing::installStubConverter(bin, name, {"write <p>Ein Satz.</p>"});
    }
    DocumentRecord doc(folder.write(c.document, c.contents));
    ConverterRun run;
    const short result = textExtract(doc, bin, folder.file("out.html"), c.table, &run);
    EXPECT_EQ(result, 0) << c.document;
    EXPECT_TRUE(run.refused) << c.document;
    EXPECT_FALSE(run.used) << c.document;
    EXPECT_EQ(extractionFailure(doc, result, run, c.table), c.cause) << c.document;
  }
}

TEST(ExtractionFailure, NamesTheStatusOfAKilledConverter) {
  // A converter ended by a signal reports 128 + its number; Windows has no signals.
  if (platform::pathSeparator() == '\\') {
    GTEST_SKIP() << "a converter killed by a signal needs a POSIX system";
  }
  const FailureCase killed = {"converter killed", "a.pdf", "%PDF", std::nullopt, 0, 137,
                              "<tescvpdf> failed with exit status 137"};
  expectCause(killed, [](const std::string& bin) {
    const std::string converter = bin + platform::programFileName("tescvpdf");
    std::ofstream(converter) << "#!/bin/sh\nkill -9 $$\n";
    std::filesystem::permissions(converter, std::filesystem::perms::owner_all);
  });
}

TEST(ExtractionFailure, UsesConverterFollowsTheExtensionTable) {
  struct Case {
    const char* path;
    ExtensionTable table;
    bool expected;
  };
  const Case cases[] = {
      {"report.PDF", ExtensionTable::Summarizer, true},
      {"\"letter.doc\"", ExtensionTable::Summarizer, true},
      {"sheet.xls", ExtensionTable::Summarizer, false},
      {"sheet.xls", ExtensionTable::Finder, true},
      {"page.htm", ExtensionTable::Finder, false},
      {"notes.txt", ExtensionTable::Summarizer, false},
      {"readme", ExtensionTable::Finder, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(usesConverter(c.path, c.table), c.expected) << c.path;
  }
}

// A file that exists is judged as textExtract judges it: by its content first, so that
// callers prepare a scratch file for a .txt that is a PDF, and none for an .xls page.
TEST(ExtractionFailure, UsesConverterFollowsTheContent) {
  struct Case {
    const char* document;
    std::string contents;
    ExtensionTable table;
    bool expected;
  };
  const Case cases[] = {
      {"notes.txt", "%PDF-1.4\n", ExtensionTable::Summarizer, true},
      {"table.xls", "<html><p>Eins</p>", ExtensionTable::Finder, false},
      {"report.pdf", "\xFF\xD8\xFF\xE0 JFIF", ExtensionTable::Finder, false},
      {"report.pdf", "%PDF-1.4\n", ExtensionTable::Finder, true},
      {"letter.doc", testing::storedZip({{"[Content_Types].xml", ""}, {"word/document.xml", ""}}),
       ExtensionTable::Summarizer, true},
  };
  testing::ScratchFolder folder("usesconverter");
  for (const Case& c : cases) {
    EXPECT_EQ(usesConverter(folder.write(c.document, c.contents), c.table), c.expected)
        << c.document << " holding " << c.contents.substr(0, 8);
  }
}

}  // namespace
}  // namespace tessaly
