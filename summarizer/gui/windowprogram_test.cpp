// SPDX-License-Identifier: GPL-3.0-or-later
// tessaly-summary as a program: what it answers without a window, and how it ends when
// there is no display to open one on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testsupport/capture.h"

namespace {

const std::string kProgram = TESSALY_SUMMARY_PROGRAM;

// The environment of a run in locale with no display at all: the X11 plugin with an
// empty DISPLAY reaches none, whatever the machine running the test has.
std::vector<std::string> withoutDisplay(const std::string& locale) {
  return {"QT_QPA_PLATFORM=xcb", "DISPLAY=", "WAYLAND_DISPLAY=", "LC_ALL=" + locale,
          "LANGUAGE="};
}

tessaly::platform::CapturedRun run(const std::vector<std::string>& arguments,
                                   const std::string& locale) {
  std::vector<std::string> all = {kProgram};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const auto result = tessaly::platform::runAndCapture(kProgram, all, withoutDisplay(locale));
  EXPECT_TRUE(result.has_value());
  return result.value_or(tessaly::platform::CapturedRun{});
}

TEST(SummaryWindowProgram, HelpAndVersionPrintWithoutADisplay) {
  struct Case {
    std::vector<std::string> arguments;
    std::string locale;
    std::string begins;    // the first line
    std::string contains;  // a later part
  };
  const Case cases[] = {
      {{"--help"}, "C", "Usage: tessaly-summary FILE\n", "  --version  show the version\n"},
      // Never read as a document, wherever it stands.
      {{"report.txt", "--help"}, "C", "Usage: tessaly-summary FILE\n", "  --help     show this text\n"},
      {{"--help"}, "de_DE.UTF-8", "Aufruf: tessaly-summary DATEI\n", "S\xC3\xA4tze, die"},
      // A single-byte German locale gets the ISO-8859-1 bytes, as from the other programs.
      {{"--help"}, "de_DE.ISO-8859-1", "Aufruf: tessaly-summary DATEI\n", "S\xE4tze, die"},
      {{"--version"}, "C", std::string("tessaly-summary (Tessaly) ") + TESSALY_VERSION + "\n", ""},
  };
  for (const Case& c : cases) {
    const tessaly::platform::CapturedRun result = run(c.arguments, c.locale);
    EXPECT_EQ(result.status, 0) << c.arguments.back() << " " << c.locale;
    EXPECT_EQ(result.standardError, "") << c.arguments.back() << " " << c.locale;
    EXPECT_EQ(result.standardOutput.rfind(c.begins, 0), 0u) << result.standardOutput;
    EXPECT_NE(result.standardOutput.find(c.contains), std::string::npos) << result.standardOutput;
  }
}

TEST(SummaryWindowProgram, NoDisplayIsAClearErrorNotACrash) {
  struct Case {
    std::string locale;
    std::string message;
  };
  const Case cases[] = {
      {"C", "tessaly-summary: The window cannot be opened: no display is reachable (DISPLAY "
            "or WAYLAND_DISPLAY must name a running graphical session).\n"},
      {"de_DE.UTF-8", "tessaly-summary: Das Fenster kann nicht ge\xC3\xB6" "ffnet werden: Keine "
                      "Anzeige erreichbar"},
  };
  const std::string document = std::string(TESSALY_SOURCE_DIR) + "/summarizer/testdata/en_library.txt";
  for (const Case& c : cases) {
    const tessaly::platform::CapturedRun result = run({document}, c.locale);
    // Before, Qt's abort() ended the program with SIGABRT (status 134).
    EXPECT_EQ(result.status, 1) << c.locale;
    EXPECT_NE(result.standardError.find(c.message), std::string::npos) << result.standardError;
    EXPECT_EQ(result.standardOutput, "");
  }
}

TEST(SummaryWindowProgram, WithoutADocumentItPrintsItsUsage) {
  const tessaly::platform::CapturedRun result = run({}, "C");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.standardError, "Usage: tessaly-summary FILE\n");
  EXPECT_EQ(result.standardOutput, "");
}

}  // namespace
