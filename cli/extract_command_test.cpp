// SPDX-License-Identifier: GPL-3.0-or-later
// `tessaly extract` as a user runs it from an installed program folder: ROOT/DeskLore
// holds tessaly and tescvbin, scratch files go to ROOT/tmp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/testsupport/capture.h"
#include "platform/testsupport/outputtext.h"
#include "textextract/testsupport/extractsupport.h"
#include "textextract/testsupport/stubconverter.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::asOutputText;
using testing::ScratchFolder;

// Windows programs take their character set from the system's code page and read no
// LC_ALL; the UTF-8 locale cases hold only where a locale chooses it.
bool localesChooseTheCharacterSet() { return platform::pathSeparator() != '\\'; }

class ExtractCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::path programs = root_.path() / "DeskLore";
    fs::create_directories(programs);
    program_ = (programs / platform::programFileName("tessaly")).string();
    fs::copy_file(TESSALY_PROGRAM, program_);
    fs::copy_file(TESCVBIN_PROGRAM, programs / platform::programFileName("tescvbin"));
  }

  // Runs under the C locale unless locale names another.
  platform::CapturedRun run(std::vector<std::string> arguments,
                            const std::string& locale = "C") {
    arguments.insert(arguments.begin(), {program_, "extract"});
    std::optional<platform::CapturedRun> result = platform::runAndCapture(
        program_, arguments, {"TESSALY_ROOT=" + root_.path().string(), "LC_ALL=" + locale});
    EXPECT_TRUE(result.has_value());
    return result.value_or(platform::CapturedRun{});
  }

  ScratchFolder root_;
  ScratchFolder documents_;
  std::string program_;
};

TEST_F(ExtractCommandTest, PrintsSentencesBytesUnchanged) {
  std::string path = documents_.write("brief.txt", "Gr\xfc\xdf" "e aus K\xf6ln. Dr. M\xfcller kommt.");
  platform::CapturedRun result = run({path});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.standardOutput,
            asOutputText("Gr\xfc\xdf" "e aus K\xf6ln.\nDr. M\xfcller kommt.\n"));
  EXPECT_EQ(result.standardError, "");
}

TEST_F(ExtractCommandTest, PrintsUtf8UnderAUtf8Locale) {
  if (!localesChooseTheCharacterSet()) {
    GTEST_SKIP() << "Windows programs read no LC_ALL: their text is in the system's code page";
  }
  // The same letter from a Latin-1, a UTF-8 and a UTF-16 document, and a character with
  // no Latin-1 form, which only separates the words around it.
  const std::string expected = "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln.\nDr. M\xC3\xBCller kommt.\n";
  const std::string latin1 = "Gr\xfc\xdf" "e aus K\xf6ln. Dr. M\xfcller kommt.";
  const std::string documents[] = {
      documents_.write("latin1.txt", latin1),
      documents_.write("utf8.txt", testing::latin1AsUtf8(latin1)),
      documents_.write("utf16.txt", testing::latin1AsUtf16(latin1, true)),
  };
  for (const std::string& path : documents) {
    platform::CapturedRun result = run({path}, "C.UTF-8");
    EXPECT_EQ(result.status, 0) << path;
    EXPECT_EQ(result.standardOutput, expected) << path;
  }
  std::string title = documents_.write(
      "seite.htm", "<meta charset=utf-8><title>Caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87</title>x");
  EXPECT_EQ(run({"--title", title}, "C.UTF-8").standardOutput, "Caf\xC3\xA9   \n");
}

TEST_F(ExtractCommandTest, PrintsLatin1OutsideAUtf8Locale) {
  // A UTF-8 title in Latin-1 bytes; the character with no Latin-1 form separates words.
  std::string title = documents_.write(
      "seite.htm", "<meta charset=utf-8><title>Caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87</title>x");
  EXPECT_EQ(run({"--title", title}, "C").standardOutput, asOutputText("Caf\xE9   \n"));
}

TEST_F(ExtractCommandTest, RefusesAFifoWithoutWaiting) {
  const std::string fifo = documents_.file("pipe.txt");
  if (platform::runAndWait("/usr/bin/mkfifo", {"mkfifo", fifo}) != 0) {
    GTEST_SKIP() << "no mkfifo here";
  }
  // Before, opening the FIFO waited for a writer that never came.
  platform::CapturedRun result = run({fifo});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.standardError.find("pipe.txt"), std::string::npos);
}

TEST_F(ExtractCommandTest, PrintsTheTitle) {
  std::string path = documents_.write("seite.htm", "<title>Mein &amp; Titel</title>Text.");
  platform::CapturedRun result = run({"--title", path});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.standardOutput, asOutputText("Mein &amp; Titel\n"));
}

TEST_F(ExtractCommandTest, FinderTableConvertsWithTheProgramBeside) {
  std::string path = documents_.write(
      "tabelle.xls", "\x01\x02Umsatz im ersten Quartal" + std::string(2, '\0') + "Ende der Tabelle");
  platform::CapturedRun finder = run({"--finder", path});
  EXPECT_EQ(finder.status, 0);
  EXPECT_EQ(finder.standardOutput, asOutputText("Umsatz im ersten Quartal\nEnde der Tabelle\n"));

  platform::CapturedRun summarizer = run({path});
  EXPECT_EQ(summarizer.status, 1);
  EXPECT_EQ(summarizer.standardOutput, "");
  EXPECT_NE(summarizer.standardError.find("unrecognised extension"), std::string::npos);
}

TEST_F(ExtractCommandTest, ErrorsAndUsage) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string errorText;  // part of the message on standard error
  };
  // Causes name a converter by its file name.
  const std::string pdfConverter = platform::programFileName("tescvpdf");
  const Case cases[] = {
      {{documents_.file("missing.txt")}, 1, "no such file"},
      {{documents_.path().string()}, 1, "is a folder"},
      {{documents_.write("noext", "Text.")}, 1, "unrecognised extension"},
      {{documents_.write("bild.png", "PNG")}, 1, "unrecognised extension"},
      {{documents_.write("scan.pdf", "%PDF")}, 1, pdfConverter + " could not be started"},
      {{}, 2, "FILE is missing"},
      {{"--bogus", "x.txt"}, 2, "unknown option"},
      {{"a.txt", "b.txt"}, 2, "only one FILE"},
  };
  for (const Case& c : cases) {
    platform::CapturedRun result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.errorText;
    EXPECT_NE(result.standardError.find(c.errorText), std::string::npos)
        << result.standardError;
    EXPECT_EQ(result.standardOutput, "");
  }

  platform::CapturedRun help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.standardOutput.find("usage: tessaly extract"), std::string::npos);
  // The output follows the locale (PrintsUtf8UnderAUtf8Locale); the help says so.
  EXPECT_NE(help.standardOutput.find(asOutputText("in the\nencoding of the locale")), std::string::npos)
      << help.standardOutput;
  EXPECT_EQ(help.standardOutput.find("as they are (ISO-8859-1)"), std::string::npos);
}

TEST_F(ExtractCommandTest, JsonIsUtf8WhateverTheLocaleWithQuotesAndBackslashesEscaped) {
  const std::string path =
      documents_.write("zitat.txt", "Er sagte \"C:\\Daten\" in K\xf6ln. Dr. M\xfcller kommt.");
  const std::string page = documents_.write("seite.htm", "<title>Caf\xe9</title>Text.");
  const std::string bare = documents_.write("ohne.htm", "Text ohne Titel.");
  // Windows paths hold backslashes, which JSON escapes.
  auto literal = [](const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return "\"" + out + "\"";
  };
  struct Case {
    std::vector<std::string> arguments;
    std::string json;
  };
  const Case cases[] = {
      {{"--json", path},
       "{\"file\":" + literal(path) +
           ",\"sentences\":[\"Er sagte \\\"C:\\\\Daten\\\" in K\xC3\xB6ln.\",\"Dr. "
           "M\xC3\xBCller kommt.\"],\"readInPart\":false}\n"},
      {{"--title", "--json", page}, "{\"file\":" + literal(page) + ",\"title\":\"Caf\xC3\xA9\"}\n"},
      {{"--json", "--title", bare}, "{\"file\":" + literal(bare) + ",\"title\":null}\n"},
  };
  for (const Case& c : cases) {
    for (const char* locale : {"C", "C.UTF-8"}) {
      platform::CapturedRun result = run(c.arguments, locale);
      EXPECT_EQ(result.status, 0) << result.standardError;
      EXPECT_EQ(result.standardOutput, asOutputText(c.json)) << locale;
    }
  }
}

TEST_F(ExtractCommandTest, AConverterThatFailedIsNamedWithItsCause) {
  // Stand-in converters that say why they refuse, as tescvpdf and tescvwrd do.
  struct Case {
    const char* document;
    const char* converter;
    const char* complaint;  // what the converter says after "<name>: <document>: "
    const char* status;
    std::string cause;  // the converter is named by its file name
  };
  const Case cases[] = {
      {"scan.pdf", "tescvpdf", "damaged file", "2",
       platform::programFileName("tescvpdf") +
           " could not convert it: it is damaged, not of its format, or holds no text"},
      {"secret.doc", "tescvwrd", "password-protected", "3",
       "it is encrypted; " + platform::programFileName("tescvwrd") + " cannot read it"},
  };
  const std::string programs = fs::path(program_).parent_path().string() + platform::pathSeparator();
  for (const Case& c : cases) {
    const std::string path = documents_.file(c.document);
    testing::installStubConverter(
        programs, c.converter,
        {"stderr " + testing::stubText(std::string(c.converter) + ": " + path + ": " +
                                       c.complaint) + "\\n",
         std::string("exit ") + c.status});
    documents_.write(c.document, "bytes");
    platform::CapturedRun result = run({path});
    EXPECT_EQ(result.status, 1) << c.document;
    EXPECT_EQ(result.standardOutput, "");
    // The converter's own line, then the cause; no guessing about a missing converter.
    EXPECT_EQ(result.standardError.rfind(std::string(c.converter) + ": " + path + ": ", 0), 0u)
        << result.standardError;
    EXPECT_NE(result.standardError.find(
                  asOutputText("tessaly extract: " + path + ": " + c.cause + "\n")),
              std::string::npos)
        << result.standardError;
    EXPECT_EQ(result.standardError.find("beside tessaly"), std::string::npos);
  }
}

TEST_F(ExtractCommandTest, ConverterScratchFilesLieInTheRootsTmpAndAreRemoved) {
  if (platform::pathSeparator() == '\\') {
    GTEST_SKIP() << "Windows programs find their install root in the registry, not in "
                    "TESSALY_ROOT, so a test cannot give a run one of its own";
  }
  // A conversion that succeeds and one whose converter fails.
  std::string table = documents_.write(
      "tabelle.xls", "\x01\x02Umsatz im ersten Quartal" + std::string(2, '\0') + "Ende der Tabelle");
  EXPECT_EQ(run({"--finder", table}).status, 0);
  EXPECT_TRUE(fs::is_directory(root_.path() / "tmp"));
  EXPECT_TRUE(fs::is_empty(root_.path() / "tmp"));

  testing::installStubConverter(
      fs::path(program_).parent_path().string() + platform::pathSeparator(), "tescvpdf",
      {"write <p>Half a sent", "exit 2"});
  EXPECT_EQ(run({documents_.write("scan.pdf", "bytes")}).status, 1);
  EXPECT_TRUE(fs::is_empty(root_.path() / "tmp"));
}

}  // namespace
}  // namespace tessaly
