// The cause named when a document gives no text, with small shell scripts standing in
// for the converter programs: their exit status and output decide the cause.
#include "textextract/extractionfailure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/process.h"
#include "textextract/testsupport.h"

namespace tessaly {
namespace {

struct FailureCase {
  const char* name;
  const char* document;       // file name in the scratch folder
  const char* contents;       // its bytes, or nullptr: the file does not exist
  const char* converterBody;  // shell lines of the stand-in tescvpdf, or nullptr: none
  short result;               // what textExtract returns
  int converterStatus;        // the status it reports (unused when no converter runs)
  std::string cause;          // what extractionFailure says
};

TEST(ExtractionFailure, NamesTheCauseOfADocumentWithoutText) {
  const FailureCase cases[] = {
      {"converted", "a.pdf", "%PDF", "printf '<p>Ein Satz.</p>' > \"$2\"", 1, 0, ""},
      {"converter refuses a damaged file", "a.pdf", "%PDF", "echo damaged >&2; exit 2", 0, 2,
       "tescvpdf could not convert it: it is damaged, not of its format, or holds no text"},
      {"converter reports encryption", "a.pdf", "%PDF", "exit 3", 0, 3,
       "it is encrypted; tescvpdf cannot read it"},
      {"converter missing", "a.pdf", "%PDF", nullptr, 0, -1,
       "the converter program <bin>tescvpdf could not be started"},
      {"converter succeeds without output", "a.pdf", "%PDF", "exit 0", 0, 0,
       "tescvpdf wrote no text for it"},
      {"converter output without text", "a.pdf", "%PDF", "printf '<p> </p>' > \"$2\"", 1, 0,
       "it holds no text"},
      {"converter killed", "a.pdf", "%PDF", "kill -9 $$", 0, 137,
       "tescvpdf failed with exit status 137"},
      {"other failure", "a.pdf", "%PDF", "exit 1", 0, 1, "tescvpdf failed with exit status 1"},
      {"half a file from a failed converter", "a.pdf", "%PDF",
       "printf '<p>Ein halber' > \"$2\"; exit 1", 0, 1, "tescvpdf failed with exit status 1"},
      {"missing file", "gone.txt", nullptr, nullptr, 0, 0, "it cannot be opened for reading"},
      {"empty text file", "empty.txt", "", nullptr, 1, 0, "it holds no text"},
      {"unknown type", "notes.rtf", "{\\rtf1 Text.}", nullptr, 0, 0,
       "its type is not one that text extraction reads"},
  };
  for (const FailureCase& c : cases) {
    testing::ScratchFolder folder("extractionfailure");
    const std::string bin = folder.file("bin") + "/";
    std::filesystem::create_directories(bin);
    if (c.converterBody != nullptr) {
      const std::string converter = bin + platform::programFileName("tescvpdf");
      std::ofstream(converter) << "#!/bin/sh\n" << c.converterBody << "\n";
      std::filesystem::permissions(converter, std::filesystem::perms::owner_all);
    }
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
    std::string cause = c.cause;
    if (std::string::size_type at = cause.find("<bin>"); at != std::string::npos) {
      cause.replace(at, 5, bin);
    }
    EXPECT_EQ(extractionFailure(doc, result, run, ExtensionTable::Summarizer), cause) << c.name;
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.html"))) << c.name;
  }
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
