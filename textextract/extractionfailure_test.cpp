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
      {"unknown type", "notes.rtf", "{\\rtf1 Text.}", std::nullopt, 0, 0,
       "its type is not one that text extraction reads"},
  };
  for (const FailureCase& c : cases) {
    expectCause(c, [&c](const std::string& bin) {
      if (c.converterSteps) testing::installStubConverter(bin, "tescvpdf", *c.converterSteps);
    });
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

}  // namespace
}  // namespace tessaly
