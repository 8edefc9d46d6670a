// `tessaly extract` as a user runs it from an installed program folder: ROOT/DeskLore
// holds tessaly and tescvbin, scratch files go to ROOT/tmp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/capture.h"
#include "platform/process.h"
#include "textextract/testsupport.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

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
  EXPECT_EQ(result.standardOutput, "Gr\xfc\xdf" "e aus K\xf6ln.\nDr. M\xfcller kommt.\n");
  EXPECT_EQ(result.standardError, "");
}

TEST_F(ExtractCommandTest, PrintsUtf8UnderAUtf8Locale) {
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
  EXPECT_EQ(run({"--title", title}, "C").standardOutput, "Caf\xE9   \n");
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
  EXPECT_EQ(result.standardOutput, "Mein &amp; Titel\n");
}

TEST_F(ExtractCommandTest, FinderTableConvertsWithTheProgramBeside) {
  std::string path = documents_.write(
      "tabelle.xls", "\x01\x02Umsatz im ersten Quartal" + std::string(2, '\0') + "Ende der Tabelle");
  platform::CapturedRun finder = run({"--finder", path});
  EXPECT_EQ(finder.status, 0);
  EXPECT_EQ(finder.standardOutput, "Umsatz im ersten Quartal\nEnde der Tabelle\n");
  // The scratch file lay in ROOT/tmp and is gone again.
  EXPECT_TRUE(fs::is_directory(root_.path() / "tmp"));
  EXPECT_TRUE(fs::is_empty(root_.path() / "tmp"));

  platform::CapturedRun summarizer = run({path});
  EXPECT_EQ(summarizer.status, 1);
  EXPECT_EQ(summarizer.standardOutput, "");
  EXPECT_NE(summarizer.standardError.find("unrecognised extension"), std::string::npos);
}

TEST_F(ExtractCommandTest, ErrorsAndUsage) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* errorText;  // part of the message on standard error
  };
  const Case cases[] = {
      {{documents_.file("missing.txt")}, 1, "no such file"},
      {{documents_.path().string()}, 1, "is a folder"},
      {{documents_.write("noext", "Text.")}, 1, "unrecognised extension"},
      {{documents_.write("bild.png", "PNG")}, 1, "unrecognised extension"},
      {{documents_.write("scan.pdf", "%PDF")}, 1, "tescvpdf could not be started"},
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
}

TEST_F(ExtractCommandTest, AConverterThatFailedIsNamedWithItsCause) {
  // Stand-in converters that say why they refuse, as tescvpdf and tescvwrd do.
  struct Case {
    const char* document;
    const char* converter;
    const char* body;
    std::string cause;
  };
  const Case cases[] = {
      {"scan.pdf", "tescvpdf", "echo \"tescvpdf: $1: damaged file\" >&2; exit 2",
       "tescvpdf could not convert it: it is damaged, not of its format, or holds no text"},
      {"secret.doc", "tescvwrd", "echo \"tescvwrd: $1: password-protected\" >&2; exit 3",
       "it is encrypted; tescvwrd cannot read it"},
  };
  for (const Case& c : cases) {
    const fs::path converter =
        fs::path(program_).parent_path() / platform::programFileName(c.converter);
    root_.write("DeskLore/" + converter.filename().string(),
                std::string("#!/bin/sh\n") + c.body + "\n");
    fs::permissions(converter, fs::perms::owner_all);
    const std::string path = documents_.write(c.document, "bytes");
    platform::CapturedRun result = run({path});
    EXPECT_EQ(result.status, 1) << c.document;
    EXPECT_EQ(result.standardOutput, "");
    // The converter's own line, then the cause; no guessing about a missing converter.
    EXPECT_EQ(result.standardError.rfind(std::string(c.converter) + ": " + path + ": ", 0), 0u)
        << result.standardError;
    EXPECT_NE(result.standardError.find("tessaly extract: " + path + ": " + c.cause + "\n"),
              std::string::npos)
        << result.standardError;
    EXPECT_EQ(result.standardError.find("beside tessaly"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(root_.path() / "tmp"));
  }
}

}  // namespace
}  // namespace tessaly
