// SPDX-License-Identifier: GPL-3.0-or-later
// `tessaly summary` as a user runs it from an installed program folder: its text beside
// what Tessaly-Preview prints, JSON, the locale's encoding and language, and its errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli/json.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/testsupport/capture.h"
#include "platform/testsupport/outputtext.h"
#include "platform/testsupport/scratchfolder.h"
#include "textextract/latin1.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::asOutputText;
using testing::ScratchFolder;

const std::string kTestdata = std::string(TESSALY_SOURCE_DIR) + "/summarizer/testdata/";

// Windows programs take their character set and language from the system, not from
// LC_ALL and LANG.
bool localesChooseTheCharacterSet() { return platform::pathSeparator() != '\\'; }

// One sentence's lines of the text output: "<percentage> %" (best first only) and the
// sentence.
struct PrintedSentence {
  std::string percentage;  // empty in document order
  std::string text;
};

// The sentences of a text output (ISO-8859-1 bytes, under the C locale) in UTF-8:
// blocks separated by an empty line.
std::vector<PrintedSentence> printedSentences(const std::string& printed, bool withPercentages) {
  std::string output;
  for (char c : printed) {
    if (c != '\r') output += c;  // the line ends of Windows
  }
  std::vector<PrintedSentence> sentences;
  std::size_t at = 0;
  while (at < output.size()) {
    PrintedSentence sentence;
    if (withPercentages) {
      const std::size_t end = output.find(" %\n", at);
      if (end == std::string::npos) break;
      sentence.percentage = output.substr(at, end - at);
      at = end + 3;
    }
    const std::size_t end = output.find('\n', at);
    sentence.text = latin1ToUtf8(output.substr(at, end - at));
    sentences.push_back(sentence);
    at = end == std::string::npos ? output.size() : end + 2;  // past the empty line
  }
  return sentences;
}

class SummaryCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::path programs = root_.path() / "DeskLore";
    fs::create_directories(programs);
    program_ = (programs / platform::programFileName("tessaly")).string();
    fs::copy_file(TESSALY_PROGRAM, program_);
  }

  // `tessaly summary` with arguments, under LC_ALL=C unless environment says otherwise.
  platform::CapturedRun run(std::vector<std::string> arguments,
                            std::vector<std::string> environment = {"LC_ALL=C"}) {
    arguments.insert(arguments.begin(), {program_, "summary"});
    environment.push_back("TESSALY_ROOT=" + root_.path().string());
    std::optional<platform::CapturedRun> result =
        platform::runAndCapture(program_, arguments, environment);
    EXPECT_TRUE(result.has_value());
    return result.value_or(platform::CapturedRun{});
  }

  // What Tessaly-Preview prints under its heading for the same document.
  static std::string previewSummary(std::vector<std::string> arguments) {
    const std::string program = TESSALY_PREVIEW_PROGRAM;
    arguments.insert(arguments.begin(), program);
    const auto result =
        platform::runAndCapture(program, arguments, {"TESSALY_ROOT=", "LC_ALL=C"});
    EXPECT_TRUE(result.has_value());
    const std::string heading = asOutputText("Tessaly Summary:\n\n");
    const std::string output = result ? result->standardOutput : std::string();
    EXPECT_EQ(output.rfind(heading, 0), 0u) << output;
    return output.substr(std::min(output.size(), heading.size()));
  }

  ScratchFolder root_;
  ScratchFolder documents_;
  std::string program_;
};

TEST_F(SummaryCommandTest, PrintsWhatTessalyPreviewChoosesBestFirstOrInDocumentOrder) {
  struct Case {
    std::vector<std::string> arguments;  // after the document
    std::vector<std::string> preview;    // Tessaly-Preview's options for the same summary
    const char* document;
  };
  const Case cases[] = {
      // Best first, every percentage line with its sentence; no similarity limits.
      {{"-n", "3"}, {"-n3", "-s0", "-d0"}, "en_library.txt"},
      {{}, {"-n3", "-s0", "-d0"}, "de_wetter.xml"},  // three sentences by default
      {{"-p", "40"}, {"-p40", "-s0", "-d0"}, "de_bahnreise.txt"},
      // --order is -o: the same choice in document order, without percentages.
      {{"-n", "2", "--order"}, {"-n2", "-q", "-o"}, "en_library.txt"},
      {{"--order", "-p", "30"}, {"-p30", "-q", "-o"}, "de_bahnreise.txt"},
      // -n and -p replace each other, the last one counts, written apart or together.
      {{"-p50", "-n2", "--order"}, {"-n2", "-q", "-o"}, "en_garden.htm"},
      {{"-n", "2", "-p", "100", "--order"}, {"-p100", "-q", "-o"}, "en_library.txt"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {kTestdata + c.document};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    std::vector<std::string> preview = {kTestdata + c.document};
    preview.insert(preview.end(), c.preview.begin(), c.preview.end());
    const platform::CapturedRun result = run(arguments);
    EXPECT_EQ(result.status, 0) << c.document << " " << c.preview[0];
    EXPECT_EQ(result.standardError, "") << c.document;
    const std::string expected = previewSummary(preview);
    ASSERT_FALSE(expected.empty()) << c.document;
    EXPECT_EQ(result.standardOutput, expected) << c.document << " " << c.preview[0];
  }
  // A sentence the document repeats is printed once in either order, where Tessaly-Preview
  // -o prints it twice.
  const std::string garden =
      run({kTestdata + "en_garden.htm", "-p", "100", "--order"}).standardOutput;
  const std::string water = "Water the young plants in the morning";
  ASSERT_NE(garden.find(water), std::string::npos) << garden;
  EXPECT_EQ(garden.find(water), garden.rfind(water)) << garden;
}

TEST_F(SummaryCommandTest, EveryPercentageLineHasItsSentenceAndOneSentenceIsAHundred) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> arguments;
    std::string expected;
  };
  const Case cases[] = {
      // The repeated sentence scores like the one before it: Tessaly-Preview prints a
      // third percentage line without a sentence.
      {"repeat.txt",
       "The garden needs rain. The garden needs rain. Roses bloom in June and July in the "
       "old town.",
       {"-n", "3"},
       "100 %\nRoses bloom in June and July in the old town.\n\n0 %\nThe garden needs rain.\n"},
      // Best and level score are the same sentence: Tessaly-Preview shows "1000000 %".
      {"one.txt", "Only one sentence lives here.", {}, "100 %\nOnly one sentence lives here.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {documents_.write(c.name, c.text)};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const platform::CapturedRun result = run(arguments);
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(result.standardOutput, asOutputText(c.expected)) << c.name;
  }
}

TEST_F(SummaryCommandTest, JsonHoldsFilePercentagesAndTextsAsValidUtf8) {
  // A Latin-1 document whose one sentence needs escapes, under a name that is no UTF-8:
  // its bytes are read as ISO-8859-1 characters, as for every command's --json.
  const std::string document = documents_.write(
      "gr\xFC\xDF.txt", "Der Pfad C:\\Daten hei\xDFt \"Gr\xFC\xDF" "e\" f\xFCr G\xE4ste\x01 im Haus.");
  std::string folder = cli::jsonString(documents_.path().string() + platform::pathSeparator());
  folder.pop_back();  // the closing quote: the name follows
  const platform::CapturedRun escaped = run({document, "--json"});
  EXPECT_EQ(escaped.status, 0);
  EXPECT_EQ(escaped.standardOutput,
            asOutputText("{\"file\":" + folder +
                         "gr\xC3\xBC\xC3\x9F.txt\",\"sentences\":[{\"percentage\":100,"
                         "\"text\":\"Der Pfad C:\\\\Daten hei\xC3\x9Ft \\\"Gr\xC3\xBC\xC3\x9F"
                         "e\\\" f\xC3\xBCr G\xC3\xA4ste\\u0001 im Haus.\"}]}\n"));

  // The same sentences and percentages as the text, best first and in document order,
  // in UTF-8 whatever the locale.
  const std::string bahnreise = kTestdata + "de_bahnreise.txt";
  const std::vector<PrintedSentence> best =
      printedSentences(run({bahnreise, "-n", "4"}).standardOutput, true);
  ASSERT_EQ(best.size(), 4u);
  std::map<std::string, std::string> percentages;
  for (const PrintedSentence& sentence : best) percentages[sentence.text] = sentence.percentage;
  std::vector<PrintedSentence> inOrder =
      printedSentences(run({bahnreise, "-n", "4", "--order"}).standardOutput, false);
  for (PrintedSentence& sentence : inOrder) sentence.percentage = percentages.at(sentence.text);
  const auto json = [&bahnreise](const std::vector<PrintedSentence>& sentences) {
    std::string text = "{\"file\":" + cli::jsonString(bahnreise) + ",\"sentences\":[";
    for (const PrintedSentence& sentence : sentences) {
      text += (text.back() == '[' ? "" : ",");
      text += "{\"percentage\":" + sentence.percentage +
              ",\"text\":" + cli::jsonString(sentence.text) + "}";
    }
    return text + "]}\n";
  };
  EXPECT_EQ(run({bahnreise, "-n", "4", "--json"}).standardOutput, asOutputText(json(best)));
  EXPECT_EQ(run({bahnreise, "-n", "4", "--json"}, {"LC_ALL=C.UTF-8"}).standardOutput,
            asOutputText(json(best)));
  EXPECT_EQ(run({"--json", "--order", bahnreise, "-n4"}).standardOutput,
            asOutputText(json(inOrder)));
}

TEST_F(SummaryCommandTest, WritesTheLocalesEncoding) {
  const std::string document = kTestdata + "de_bahnreise.txt";
  const platform::CapturedRun latin1 = run({document, "-n", "3"}, {"LC_ALL=C"});
  ASSERT_EQ(latin1.status, 0);
  ASSERT_NE(latin1.standardOutput.find_first_of("\xE4\xF6\xFC\xDF"), std::string::npos);
  if (!localesChooseTheCharacterSet()) {
    GTEST_SKIP() << "Windows programs read no LC_ALL: their text is in the system's code page";
  }
  const platform::CapturedRun utf8 = run({document, "-n", "3"}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(utf8.standardOutput, latin1ToUtf8(latin1.standardOutput));
}

TEST_F(SummaryCommandTest, SpeaksGermanUnderAGermanLocaleAndEnglishOtherwise) {
  if (!localesChooseTheCharacterSet()) {
    GTEST_SKIP() << "Windows programs read no LC_ALL or LANG";
  }
  const std::string empty = documents_.write("leer.txt", " \n ");
  const std::string english = empty + ": gives no summary: no text that can be cut into sentences";
  const std::string germanUtf8 = empty + ": ergibt keine Zusammenfassung: Es enth\xC3\xA4lt keinen";
  struct Case {
    std::vector<std::string> environment;
    std::string expected;
  };
  const Case cases[] = {
      {{"LC_ALL=de_DE.UTF-8"}, germanUtf8},
      {{"LC_ALL=", "LC_MESSAGES=", "LANG=de_AT.UTF-8"}, germanUtf8},
      {{"LC_ALL=", "LC_MESSAGES=de_CH.UTF-8", "LANG=en_US.UTF-8"}, germanUtf8},
      // A single-byte German locale: the message in ISO-8859-1.
      {{"LC_ALL=de_DE.ISO-8859-1"}, empty + ": ergibt keine Zusammenfassung: Es enth\xE4lt keinen"},
      {{"LC_ALL=C", "LANG=de_DE.UTF-8"}, english},  // LC_ALL wins
      {{"LC_ALL=fr_FR.UTF-8"}, english},
      {{"LC_ALL=en_GB.UTF-8"}, english},
      {{"LC_ALL=dea_XX.UTF-8"}, english},  // another language that begins with "de"
  };
  for (const Case& c : cases) {
    const platform::CapturedRun result = run({empty}, c.environment);
    EXPECT_EQ(result.status, 1) << c.environment.back();
    EXPECT_EQ(result.standardError.rfind("tessaly summary: " + c.expected, 0), 0u)
        << c.environment.back() << ": " << result.standardError;
  }
  EXPECT_EQ(run({"--help"}, {"LC_ALL=de_DE.UTF-8"}).standardOutput.rfind(
                "Aufruf: tessaly summary DATEI [-n N | -p P] [--order] [--json]\n", 0),
            0u);
}

TEST_F(SummaryCommandTest, DocumentsWithoutASummaryExitWith1AndNameTheCause) {
  const std::string folder = documents_.path().string();
  const std::string fifo = documents_.file("pipe.txt");
  // Under Wine a Linux mkfifo would run too, but a Windows program sees no FIFO there.
  const bool haveFifo = platform::pathSeparator() == '/' &&
                        platform::runAndWait("/usr/bin/mkfifo", {"mkfifo", fifo}) == 0;
  struct Case {
    std::vector<std::string> arguments;
    std::string message;  // after "tessaly summary: "
  };
  std::string readTypes;
  for (const std::string& extension : recognisedExtensions(ExtensionTable::Summarizer)) {
    readTypes += (readTypes.empty() ? "" : " ") + extension;
  }
  ASSERT_EQ(readTypes.rfind(".htm .html .xml .txt .pdf .doc .docx", 0), 0u) << readTypes;
  const std::vector<Case> cases = {
      {{documents_.file("missing.txt")}, documents_.file("missing.txt") + ": no such file"},
      {{folder}, folder + ": is a folder, not a document"},
      {{documents_.write("plan.odg", "A drawing.")},
       documents_.file("plan.odg") + ": documents of the type .odg are not read (Tessaly reads " +
           readTypes + ")"},
      {{documents_.write("README", "A file without an extension. It has two sentences.")},
       documents_.file("README") +
           ": the name has no extension that tells the document's type (Tessaly reads " +
           readTypes + ")"},
      {{documents_.write("blank.txt", "\n\t \n")},
       documents_.file("blank.txt") +
           ": gives no summary: no text that can be cut into sentences was found in it"},
      // 5 % of 7 sentences is none.
      {{kTestdata + "en_library.txt", "-p", "5"},
       kTestdata + "en_library.txt: at this length no sentence is left; choose a greater length"},
  };
  std::vector<Case> all = cases;
  // Not a regular file: read at once, without waiting for a writer.
  if (haveFifo) all.push_back({{fifo}, fifo + ": cannot be read"});
  for (const Case& c : all) {
    const platform::CapturedRun result = run(c.arguments);
    EXPECT_EQ(result.status, 1) << c.message;
    EXPECT_EQ(result.standardOutput, "") << c.message;
    EXPECT_EQ(result.standardError, asOutputText("tessaly summary: " + c.message + "\n"));
  }
}

TEST_F(SummaryCommandTest, WrongCommandLinesExitWith2WithTheUsage) {
  const std::string document = kTestdata + "en_library.txt";
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{}, "FILE is missing"},
      {{"--order"}, "FILE is missing"},
      {{document, "-x"}, "unknown option '-x'"},
      {{document, "--sentences=3"}, "unknown option '--sentences=3'"},
      {{document, "-n"}, "-n needs a value"},
      {{document, "-n", "0"}, "-n takes a number of sentences from 1 on, not '0'"},
      {{document, "-n", "two"}, "-n takes a number of sentences from 1 on, not 'two'"},
      {{document, "-n-2"}, "-n takes a number of sentences from 1 on, not '-2'"},
      {{document, "-p", "101"}, "-p takes a percentage from 1 to 100, not '101'"},
      {{document, "-p", "0"}, "-p takes a percentage from 1 to 100, not '0'"},
      {{document, "other.txt"}, "only one FILE, got '" + document + "' and 'other.txt'"},
  };
  for (const Case& c : cases) {
    const platform::CapturedRun result = run(c.arguments);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_EQ(result.standardOutput, "") << c.message;
    EXPECT_EQ(result.standardError.rfind(
                  asOutputText("tessaly summary: " + c.message +
                               "\n\nusage: tessaly summary FILE [-n N | -p P] [--order] [--json]\n"),
                  0),
              0u)
        << result.standardError;
  }
  // "--" ends the options: a document may begin with a dash.
  documents_.write("-n.txt", "A dash begins this name. It still reads.");
  const fs::path before = fs::current_path();
  fs::current_path(documents_.path());
  EXPECT_EQ(run({"--", "-n.txt", "--order"}).status, 2);  // "--order" is a second file now
  EXPECT_EQ(run({"--order", "--", "-n.txt"}).status, 0);
  fs::current_path(before);

  const platform::CapturedRun help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.standardOutput.rfind(
                asOutputText("usage: tessaly summary FILE [-n N | -p P] [--order] [--json]\n"), 0),
            0u);
  EXPECT_NE(help.standardOutput.find("--json"), std::string::npos);
}

}  // namespace
}  // namespace tessaly
