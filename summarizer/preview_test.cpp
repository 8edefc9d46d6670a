// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the summarizer program: golden outputs on the sample documents under the
// usual option sets, and end-to-end runs of the built and of an installed program.
// TESSALY_UPDATE_GOLDEN=1 rewrites the golden files from the current output (after a
// deliberate change, e.g. new language samples behind the built-in profiles).
#include "summarizer/preview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/testsupport/capture.h"
#include "platform/testsupport/outputtext.h"
#include "platform/testsupport/scratchfolder.h"
#include "summarizer/testsupport/summarysupport.h"
#include "textextract/latin1.h"
#include "textextract/testsupport/stubconverter.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;

const std::string kTestdata = std::string(TESSALY_SOURCE_DIR) + "/summarizer/testdata/";
const std::string kProgram = TESSALY_PREVIEW_PROGRAM;
using testing::asOutputText;

// The Windows programs take their install root from the registry (one per machine) and
// their character set from the system's code page; the cases that give a run an install
// root of its own or a UTF-8 locale hold elsewhere only.
bool onWindows() { return platform::pathSeparator() == '\\'; }
constexpr const char* kRegistryRoot =
    "the Windows program finds its install root in the registry, one per machine, not "
    "beside its own file";

std::optional<std::string> noInstallRoot(const std::string&) { return std::nullopt; }

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the program prints for arguments after the program name; documents and
// references are named relative to the test data folder (option values included).
ConsoleText runProgram(const std::vector<std::string>& arguments, int& exitCode) {
  // A program folder without "tessaly.de" and converters: the built-in profiles apply.
  std::vector<std::string> all = {kTestdata + "Tessaly-Preview"};
  for (const std::string& argument : arguments) {
    const bool reference = argument.rfind("-r", 0) == 0 || argument.rfind("-h", 0) == 0;
    if (all.size() == 1) {
      all.push_back(kTestdata + argument);
    } else if (reference) {
      all.push_back(argument.substr(0, 2) + kTestdata + argument.substr(2));
    } else {
      all.push_back(argument);
    }
  }
  ConsoleText console;
  exitCode = runSummaryProgram(all, console, noInstallRoot);
  return console;
}

TEST(SummaryProgramGolden, SampleDocumentsUnderTheUsualOptions) {
  struct Case {
    const char* golden;
    std::vector<std::string> arguments;
    int exitCode = 0;
  };
  const Case cases[] = {
      {"de_bahnreise_defaults", {"de_bahnreise.txt"}},
      {"en_garden_defaults", {"en_garden.htm"}},
      {"de_wetter_defaults", {"de_wetter.xml"}},
      {"en_library_defaults", {"en_library.txt"}},
      {"en_garden_n2_q_o", {"en_garden.htm", "-n2", "-q", "-o"}},
      {"de_bahnreise_n2_q_o", {"de_bahnreise.txt", "-n2", "-q", "-o"}},
      {"en_library_p30", {"en_library.txt", "-p30"}},
      {"de_wetter_p30_q", {"de_wetter.xml", "-P30", "-Q"}},
      {"de_wetter_s0_d0", {"de_wetter.xml", "-s0", "-d0"}},
      {"en_garden_s0_d0_q", {"en_garden.htm", "-s0", "-d0", "-q"}},
      {"en_library_p20_n4_q", {"en_library.txt", "-p20", "-n4", "-q"}},
      // The document is too far from the reference for the default similarities: no
      // summary, only the heading.
      {"en_library_reference_r", {"en_library.txt", "-ren_reference.txt"}, 1},
      // Against a separate reference, percentages may well be negative.
      {"en_library_reference_r_negative",
       {"en_library.txt", "-ren_reference.txt", "-s-1000", "-d-1000", "-n3"}},
      {"de_bahnreise_reference_h", {"de_bahnreise.txt", "-hde_referenz.htm", "-s0", "-d0"}},
      {"de_bahnreise_reference_h_o", {"de_bahnreise.txt", "-hde_referenz.htm", "-n3", "-o"}},
  };
  const bool update = std::getenv("TESSALY_UPDATE_GOLDEN") != nullptr;
  for (const Case& c : cases) {
    int exitCode = -2;
    const ConsoleText console = runProgram(c.arguments, exitCode);
    EXPECT_EQ(exitCode, c.exitCode) << c.golden;
    EXPECT_EQ(console.standardError, "") << c.golden;
    const fs::path golden = kTestdata + "golden/" + c.golden + ".out";
    if (update) {
      std::ofstream(golden, std::ios::binary) << console.standardOutput;
    }
    EXPECT_EQ(console.standardOutput, readFile(golden)) << c.golden;
  }
}

TEST(SummaryProgram, FailuresOfTheSummaryArePrintedUnderTheHeadingAndExitWith1) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {{"missing.txt"}, "Error " + kTestdata + "missing.txt file not found \n"},
      {{"en_library.txt", "-rnone.txt"}, "Error " + kTestdata + "none.txt file not found"},
      {{"de_notiz.rtf"}, "Zusammenfassung konnte nicht erstellt werden"},
      {{"en_library.txt", "-s101"}, ""},
  };
  for (const Case& c : cases) {
    int exitCode = -2;
    const ConsoleText console = runProgram(c.arguments, exitCode);
    EXPECT_EQ(exitCode, 1) << c.arguments[0];
    EXPECT_EQ(console.standardOutput, "Tessaly Summary:\n\n" + c.expected + "\n");
    EXPECT_EQ(console.standardError, "") << c.arguments[0];
  }
}

TEST(SummaryProgram, AnEmptySummaryIsStillASummary) {
  // 5 % of a document of fewer than twenty sentences chooses none: no failure.
  int exitCode = -2;
  const ConsoleText console = runProgram({"en_library.txt", "-p5", "-o"}, exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(console.standardOutput, "Tessaly Summary:\n\n\n");
}

TEST(SummaryProgram, BadOptionsFailWithUsage) {
  int exitCode = 0;
  const ConsoleText console = runProgram({"en_library.txt", "-q", "-x"}, exitCode);
  EXPECT_EQ(exitCode, -1);
  EXPECT_EQ(console.standardError, "Error illegal argument -x\n");
  EXPECT_EQ(console.standardOutput.rfind("Parameter missing\n", 0), 0u);
  EXPECT_NE(console.standardOutput.find(":: plain Textfile\n"), std::string::npos);
}

TEST(SummaryProgramEndToEnd, BuiltProgramPrintsWhatTheLibraryPrints) {
  int exitCode = -2;
  const ConsoleText expected = runProgram({"en_library.txt", "-n2", "-q", "-o"}, exitCode);
  // An empty TESSALY_ROOT counts as unset: the program uses its own folder.
  const auto run = platform::runAndCapture(
      kProgram, {kProgram, kTestdata + "en_library.txt", "-n2", "-q", "-o"},
      {"TESSALY_ROOT=", "LC_ALL=C"});
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->status, 0);
  EXPECT_EQ(run->standardOutput, asOutputText(expected.standardOutput));
  EXPECT_EQ(run->standardError, "");
}

TEST(SummaryProgramEndToEnd, PrintsTheLibrarysBytesOutsideAUtf8Locale) {
  // Under the C locale (and on Windows) the summary keeps the bytes the library wrote.
  int exitCode = -2;
  const ConsoleText latin1 = runProgram({"de_bahnreise.txt", "-n3"}, exitCode);
  ASSERT_NE(latin1.standardOutput.find_first_of("\xE4\xF6\xFC\xDF"), std::string::npos);
  const std::string document = kTestdata + "de_bahnreise.txt";
  const auto cLocale = platform::runAndCapture(kProgram, {kProgram, document, "-n3"},
                                               {"TESSALY_ROOT=", "LC_ALL=C"});
  ASSERT_TRUE(cLocale.has_value());
  EXPECT_EQ(cLocale->standardOutput, asOutputText(latin1.standardOutput));
}

TEST(SummaryProgramEndToEnd, PrintsUtf8UnderAUtf8Locale) {
  if (onWindows()) {
    GTEST_SKIP() << "Windows programs read no LC_ALL: their text is in the system's code page";
  }
  // Under a UTF-8 locale the summary is UTF-8, whether the document was ISO-8859-1 or
  // UTF-8.
  int exitCode = -2;
  const ConsoleText latin1 = runProgram({"de_bahnreise.txt", "-n3"}, exitCode);
  ASSERT_NE(latin1.standardOutput.find_first_of("\xE4\xF6\xFC\xDF"), std::string::npos);
  const std::string document = kTestdata + "de_bahnreise.txt";
  testing::ScratchFolder folder("preview_locale");
  const std::string utf8Copy =
      folder.write("de_bahnreise.txt", latin1ToUtf8(readFile(document)));
  for (const std::string& path : {document, utf8Copy}) {
    const auto utf8 = platform::runAndCapture(kProgram, {kProgram, path, "-n3"},
                                              {"TESSALY_ROOT=", "LC_ALL=C.UTF-8"});
    ASSERT_TRUE(utf8.has_value());
    EXPECT_EQ(utf8->standardOutput, latin1ToUtf8(latin1.standardOutput)) << path;
  }
  // A message keeps the path's own bytes: they are the file system's, not Latin-1 text.
  const std::string missing = folder.file("M\xC3\xBCller.txt");
  const auto message = platform::runAndCapture(kProgram, {kProgram, missing},
                                               {"TESSALY_ROOT=", "LC_ALL=C.UTF-8"});
  ASSERT_TRUE(message.has_value());
  EXPECT_NE(message->standardOutput.find(missing), std::string::npos);
}

TEST(SummaryProgramEndToEnd, IllegalArgumentExitsWith255) {
  const auto run = platform::runAndCapture(kProgram, {kProgram, "doc.txt", "-x"}, {"TESSALY_ROOT="});
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->status, 255);
  EXPECT_EQ(run->standardError, asOutputText("Error illegal argument -x\n"));
  EXPECT_EQ(run->standardOutput, asOutputText("Parameter missing\n" + summaryUsageText()));
  const auto none = platform::runAndCapture(kProgram, {kProgram}, {"TESSALY_ROOT="});
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->status, 255);
  EXPECT_EQ(none->standardOutput, asOutputText("Parameter missing\n" + summaryUsageText()));
}

TEST(SummaryProgramEndToEnd, HelpAndVersionArePrintedAndNeverReadAsADocument) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;  // else the version
  };
  const Case cases[] = {
      {{"--help"}, true},
      {{"--version"}, false},
      {{"report.txt", "-n2", "--help"}, true},  // not an illegal argument
      {{"--version", "--help"}, false},         // the first one counts
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {kProgram};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const auto run = platform::runAndCapture(kProgram, arguments, {"TESSALY_ROOT="});
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->status, 0) << c.arguments.back();
    EXPECT_EQ(run->standardError, "") << c.arguments.back();
    if (c.help) {
      // The usage lines as after "Parameter missing", then the two lines of their own.
      EXPECT_EQ(run->standardOutput,
                asOutputText(summaryUsageText() +
                             " [--help]                  :: show this text\n"
                             " [--version]               :: show the version\n"))
          << c.arguments.back();
    } else {
      EXPECT_EQ(run->standardOutput,
                asOutputText(std::string("Tessaly-Preview (Tessaly) ") + TESSALY_VERSION + "\n"));
    }
  }
}

TEST(SummaryProgramEndToEnd, NoSummaryExitsWith1AndKeepsItsOutput) {
  // Missing, not read (an unsupported type) and without sentences: the same bytes as
  // ever under the heading, but a failure for the caller.
  testing::ScratchFolder folder("preview_failures");
  const std::string missing = folder.file("missing.txt");
  const std::string rtf = kTestdata + "de_notiz.rtf";
  const std::string empty = folder.write("empty.txt", "  \n\n ");
  struct Case {
    std::string document;
    std::string message;
  };
  const Case cases[] = {
      {missing, "Error " + missing + " file not found \n"},
      {rtf, "Zusammenfassung konnte nicht erstellt werden"},
      {empty, "Zusammenfassung konnte nicht erstellt werden"},
  };
  for (const Case& c : cases) {
    const auto run = platform::runAndCapture(kProgram, {kProgram, c.document, "-n2"},
                                             {"TESSALY_ROOT=", "LC_ALL=C"});
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->status, 1) << c.document;
    EXPECT_EQ(run->standardOutput, asOutputText("Tessaly Summary:\n\n" + c.message + "\n"))
        << c.document;
    EXPECT_EQ(run->standardError, "") << c.document;
  }
}

TEST(SummaryProgramEndToEnd, InstalledProgramConvertsThroughItsInstallRoot) {
  if (onWindows()) GTEST_SKIP() << kRegistryRoot;
  testing::ScratchFolder root("installed");
  fs::create_directories(root.path() / "DeskLore");
  fs::create_directories(root.path() / "tmp");
  const fs::path program = root.path() / "DeskLore" / platform::programFileName("Tessaly-Preview");
  fs::copy_file(kProgram, program);
  fs::permissions(program, fs::perms::owner_all);
  // A stand-in PDF converter: records its arguments, writes HTML to its output path.
  const std::string separator(1, platform::pathSeparator());
  testing::installStubConverter(
      (root.path() / "DeskLore").string() + separator, "tescvpdf",
      {"log",
       "write <p>The annual report shows that the library lent more books than ever.</p>"
       "<p>Most visitors came on rainy weekend afternoons.</p>"});
  const std::string pdf = root.write("annual report.pdf", "%PDF-1.4");

  const auto run = platform::runAndCapture(program.string(), {program.string(), pdf, "-o", "-q"},
                                           {"TESSALY_ROOT="});
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->status, 0);
  EXPECT_EQ(run->standardOutput,
            "Tessaly Summary:\n\n"
            "The annual report shows that the library lent more books than ever.\n\n"
            "Most visitors came on rainy weekend afternoons.\n");
  // The program finds its root through its own resolved path; the converter wrote a
  // scratch file of this run in its tmp folder, which is gone again.
  const std::string tmp = fs::canonical(root.path()).string() + separator + "tmp" + separator;
  // The log holds the converter's own path first, then its two arguments.
  std::string arguments = readFile(root.path() / "DeskLore" / "tescvpdf.args");
  arguments.erase(0, arguments.find('\n') + 1);
  ASSERT_EQ(arguments.rfind(pdf + "\n" + tmp + "tescv-", 0), 0u) << arguments;
  EXPECT_EQ(arguments.substr(arguments.size() - 6), ".html\n") << arguments;
  EXPECT_TRUE(fs::is_empty(root.path() / "tmp"));
}

// An install root under a scratch folder with Tessaly-Preview in its DeskLore folder.
fs::path installProgram(const testing::ScratchFolder& root) {
  fs::create_directories(root.path() / "DeskLore");
  fs::create_directories(root.path() / "tmp");
  const fs::path program = root.path() / "DeskLore" / platform::programFileName("Tessaly-Preview");
  fs::copy_file(kProgram, program);
  return program;
}

TEST(SummaryProgramEndToEnd, EveryConversionHasAScratchFileOfItsOwnThatIsRemovedAfterwards) {
  if (onWindows()) GTEST_SKIP() << kRegistryRoot;
  testing::ScratchFolder root("scratchfiles");
  const fs::path program = installProgram(root);
  // A stand-in converter: logs its output path, fails after half a file on documents
  // named "broken", crashes on those named "crash", else writes the document's text.
  testing::installStubConverter(
      (root.path() / "DeskLore").string() + platform::pathSeparator(), "tescvpdf",
      {"outputs", "[broken] write <p>Half a sent", "[broken] exit 2",
       "[crash] write <p>Half a sent", "[crash] crash", "write <p>", "append-input",
       "append </p>"});
  struct Case {
    std::string document;
    std::string text;      // its content, which the stand-in converter passes on
    std::string summary;   // what the program prints under the heading
    int status;            // the program's exit code
  };
  const Case cases[] = {
      {"first.pdf", "The first report counts the birds of the lake.",
       "The first report counts the birds of the lake.", 0},
      {"second.pdf", "The second report counts the fish of the river.",
       "The second report counts the fish of the river.", 0},
      {"broken.pdf", "%PDF", "Zusammenfassung konnte nicht erstellt werden", 1},
      {"crash.pdf", "%PDF", "Zusammenfassung konnte nicht erstellt werden", 1},
  };
  for (const Case& c : cases) {
    const std::string document = root.write(c.document, c.text);
    const auto run = platform::runAndCapture(
        program.string(), {program.string(), document, "-o", "-q"}, {"TESSALY_ROOT="});
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->status, c.status) << c.document;
    EXPECT_EQ(run->standardOutput, "Tessaly Summary:\n\n" + c.summary + "\n") << c.document;
    EXPECT_TRUE(fs::is_empty(root.path() / "tmp")) << c.document;
  }
  std::ifstream log(root.path() / "DeskLore" / "tescvpdf.outputs");
  std::set<std::string> outputs;
  for (std::string line; std::getline(log, line);) {
    EXPECT_EQ(fs::path(line).parent_path(), fs::canonical(root.path() / "tmp")) << line;
    outputs.insert(line);
  }
  EXPECT_EQ(outputs.size(), std::size(cases)) << "two runs shared a scratch file";
}

TEST(SummaryProgramEndToEnd, TwoRunsAtOnceOnWordDocumentsEachPrintTheirOwnSummary) {
  if (onWindows()) GTEST_SKIP() << kRegistryRoot;
  testing::ScratchFolder root("concurrent");
  const fs::path program = installProgram(root);
  fs::copy_file(TESCVWRD_PROGRAM, root.path() / "DeskLore" / platform::programFileName("tescvwrd"));
  const std::string testdata = std::string(TESSALY_SOURCE_DIR) + "/converters/testdata/";
  const std::string documents[] = {testdata + "english.doc", testdata + "german.doc"};
  auto summarize = [&program](const std::string& document) {
    return platform::runAndCapture(program.string(), {program.string(), document, "-n2"},
                                   {"TESSALY_ROOT="});
  };
  std::string expected[2];
  for (int i = 0; i < 2; ++i) {
    const auto alone = summarize(documents[i]);
    ASSERT_TRUE(alone.has_value());
    ASSERT_EQ(alone->status, 0);
    expected[i] = alone->standardOutput;
    ASSERT_NE(expected[i].find("%"), std::string::npos) << "no summary: " << expected[i];
  }
  ASSERT_NE(expected[0], expected[1]);
  int mixedUp = 0;
  for (int pair = 0; pair < 20; ++pair) {
    std::optional<platform::CapturedRun> runs[2];
    std::thread other([&] { runs[1] = summarize(documents[1]); });
    runs[0] = summarize(documents[0]);
    other.join();
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(runs[i].has_value());
      EXPECT_EQ(runs[i]->status, 0);
      if (runs[i]->standardOutput != expected[i]) ++mixedUp;
    }
  }
  EXPECT_EQ(mixedUp, 0) << "of 40 summaries, " << mixedUp << " were not their document's";
  EXPECT_TRUE(fs::is_empty(root.path() / "tmp"));
}

TEST(SummaryProgramEndToEnd, NoScratchFileForAConverterIsAnErrorNamingTheFolder) {
  if (onWindows()) GTEST_SKIP() << kRegistryRoot;
  testing::ScratchFolder root("noscratch");
  const fs::path program = installProgram(root);
  fs::remove(root.path() / "tmp");
  const std::string pdf = root.write("report.pdf", "%PDF");
  const auto run =
      platform::runAndCapture(program.string(), {program.string(), pdf}, {"TESSALY_ROOT="});
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->status, 1);
  EXPECT_EQ(run->standardOutput, "");
  const std::string expected = "Tessaly-Preview: no scratch file for the converter beside " +
                               fs::canonical(root.path()).string() +
                               "/tmp/tescv.html: No such file or directory\n";
  EXPECT_EQ(run->standardError, expected);
}

TEST(SummaryProgramEndToEnd, AnOutputThatCannotBeWrittenIsAFailure) {
  if (onWindows()) GTEST_SKIP() << "Windows has no device like /dev/full that refuses every write";
  // /dev/full takes nothing: every write fails as on a full disk.
  const std::vector<std::vector<std::string>> cases = {
      {kTestdata + "en_library.txt"},
      {kTestdata + "en_library.txt", "-n1", "-q"},
      {"missing.txt", "-x"},  // the usage text, after an illegal argument
  };
  for (const std::vector<std::string>& arguments : cases) {
    std::vector<std::string> shell = {"sh", "-c", "exec \"$@\" > /dev/full", "sh", kProgram};
    shell.insert(shell.end(), arguments.begin(), arguments.end());
    const auto run = platform::runAndCapture("/bin/sh", shell, {"TESSALY_ROOT="});
    ASSERT_TRUE(run.has_value());
    const int expectedStatus = arguments.back() == "-x" ? 255 : 1;
    EXPECT_EQ(run->status, expectedStatus) << arguments.back();
    EXPECT_NE(run->standardError.find(
                  "Tessaly-Preview: cannot write the summary: No space left on device\n"),
              std::string::npos)
        << run->standardError;
  }
}

}  // namespace
}  // namespace tessaly
