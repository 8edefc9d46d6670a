// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the summarizer program's option parser, its messages and the usage text.
#include "summarizer/summaryoptions.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/process.h"
#include "platform/settings.h"

namespace tessaly {
namespace {

// Serves as argument 0 in the tests that use no install root, where it must come back unchanged as
// programPath.
constexpr const char* kProgram = "/opt/tessaly/bin/Tessaly-Preview";

// Spelled out with single percent signs instead of being built from the parser's format strings,
// so a missing or doubled "%" shows up as a difference.
const char* const kExpectedUsage =
    " Tessaly-Summarizer <File>  [-r<reference text file>] [-h<reference html file>]\n"
    "    [(-n<no of sentences> | -p<shrink %>)]\n"
    "    [-s<similarity>] [-d<document similarity>] [-o] [-q] [-t]\n"
    " <File>                    :: file to analyze\n"
    " [-r<reference file>]      :: reference text file\n"
    " [-h<reference file>]      :: reference html file\n"
    " [-n<no of sentences>]     :: max. no of sentences or\n"
    " [-p<shrink %>]            :: compress to n %\n"
    " [-s<similarity>]          :: 0 - 100 (% similarity) default : 50\n"
    " [-d<document similarity>] :: 0 - 100 (% similarity) default : 5\n"
    " [-o]                      :: original order\n"
    " [-q]                      :: quiet\n"
    " [-t]                      :: plain Textfile\n";

// Stands for a machine without a recorded root: programPath then stays argument 0 and
// scratchOutput stays empty.
std::optional<std::string> noInstallRoot(const std::string&) { return std::nullopt; }

// The initial values repeat the defaults of SummaryOptions, so a case names only the fields its
// arguments change. A changed default has to be changed here too.
struct Expected {
  std::string documentPath = "doc.htm";
  std::string referencePath{};
  int sentences = 3, percent = 100, similarity = 50, documentSimilarity = 5;
  short documentOrder = 0, quiet = 0;
};

// Every case compares all the listed fields, so an option that disturbs a field other than its own
// fails as well.
TEST(ParseSummaryOptions, AcceptedOptionLines) {
  struct Case {
    std::vector<std::string> arguments;  // after the program
    Expected expected;
  };
  // The two oversized numbers exercise the early stop in optionNumber: both leave its loop at the
  // tenth digit, with 9999999999, and are then held at INT_MAX or, after negation, INT_MIN. The
  // exact limits 2147483647 and -2147483648 must pass through unchanged.
  const Case cases[] = {
      {{"doc.htm"}, {}},
      {{"doc.htm", "-n2", "-q", "-o"},
       {.sentences = 2, .percent = 0, .documentOrder = 1, .quiet = 1}},
      {{"doc.htm", "-p20", "-n4"}, {.sentences = 4, .percent = 0}},  // the later one wins
      {{"doc.htm", "-n4", "-p20"}, {.sentences = 0, .percent = 20}},
      {{"doc.htm", "-N2", "-Q", "-O"},
       {.sentences = 2, .percent = 0, .documentOrder = 1, .quiet = 1}},
      {{"doc.htm", "-s0", "-d0"}, {.similarity = 0, .documentSimilarity = 0}},
      {{"doc.htm", "-rref.txt"}, {.referencePath = "ref.txt"}},
      {{"doc.htm", "-Href.htm"}, {.referencePath = "ref.htm"}},
      {{"doc.htm", "-r\"my refs/ref 1.txt\""}, {.referencePath = "my refs/ref 1.txt"}},
      {{"doc.htm", "-r"}, {.referencePath = ""}},
      {{"doc.htm", "-r\""}, {.referencePath = ""}},
      {{"\"my docs/doc 1.htm\""}, {.documentPath = "my docs/doc 1.htm"}},
      // Values read like C atoi: no number is 0, the number ends at the first non-digit.
      {{"doc.htm", "-nabc"}, {.sentences = 0, .percent = 0}},
      {{"doc.htm", "-n 12x"}, {.sentences = 12, .percent = 0}},
      {{"doc.htm", "-n-5"}, {.sentences = -5, .percent = 0}},
      {{"doc.htm", "-p+30"}, {.sentences = 0, .percent = 30}},
      {{"doc.htm", "-p99999999999999999999"}, {.sentences = 0, .percent = INT_MAX}},
      {{"doc.htm", "-n-99999999999"}, {.sentences = INT_MIN, .percent = 0}},
      {{"doc.htm", "-s2147483647", "-d-2147483648"},
       {.similarity = INT_MAX, .documentSimilarity = INT_MIN}},
      // Only the first two characters name the option.
      {{"doc.htm", "-t", "-v", "-T", "-Vfoo", "-oanything"}, {.documentOrder = 1}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    // With the program in front, each case's first entry becomes argument 1, the document.
    arguments.insert(arguments.begin(), kProgram);
    SummaryOptions options;
    ConsoleText console;
    ASSERT_TRUE(parseSummaryOptions(arguments, options, console, noInstallRoot))
        << arguments[1];
    const Expected& e = c.expected;
    // Labels failures with the last argument, which exists in every case because the program was
    // just inserted.
    const std::string where = arguments.back();
    EXPECT_EQ(options.programPath, kProgram) << where;
    EXPECT_EQ(options.scratchOutput, "") << where;
    EXPECT_EQ(options.documentPath, e.documentPath) << where;
    EXPECT_EQ(options.referencePath, e.referencePath) << where;
    EXPECT_EQ(options.sentences, e.sentences) << where;
    EXPECT_EQ(options.percent, e.percent) << where;
    EXPECT_EQ(options.similarity, e.similarity) << where;
    EXPECT_EQ(options.documentSimilarity, e.documentSimilarity) << where;
    EXPECT_EQ(options.documentOrder, e.documentOrder) << where;
    EXPECT_EQ(options.quiet, e.quiet) << where;
    // A successful parse must print nothing on either stream.
    EXPECT_EQ(console.standardOutput, "") << where;
    EXPECT_EQ(console.standardError, "") << where;
  }
}

// Two kinds of failure share one standard output: too few arguments leave standard error empty,
// while an unknown option also names itself there.
TEST(ParseSummaryOptions, MissingOrIllegalArgumentsPrintUsage) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expectedError;
  };
  // "-" and the empty argument are shorter than an option name and must be rejected without an
  // exception. "--n2" fails because its first two characters are "--", and "-y" after it must not
  // be reported.
  const Case cases[] = {
      {{}, ""},
      {{kProgram}, ""},
      {{kProgram, "doc.htm", "-x"}, "Error illegal argument -x\n"},
      {{kProgram, "doc.htm", "-"}, "Error illegal argument -\n"},
      {{kProgram, "doc.htm", "n2"}, "Error illegal argument n2\n"},
      {{kProgram, "doc.htm", ""}, "Error illegal argument \n"},
      // Parsing stops at the first illegal argument.
      {{kProgram, "doc.htm", "-q", "--n2", "-y"}, "Error illegal argument --n2\n"},
  };
  for (const Case& c : cases) {
    SummaryOptions options;
    ConsoleText console;
    EXPECT_FALSE(parseSummaryOptions(c.arguments, options, console, noInstallRoot));
    // Comparing the whole text also proves that the message and the usage appear once each.
    EXPECT_EQ(console.standardOutput, std::string("Parameter missing\n") + kExpectedUsage);
    EXPECT_EQ(console.standardError, c.expectedError);
  }
}

// Checks the text without the parser, so a failure here points at the percent sign expansion or
// the wording itself.
TEST(SummaryUsageText, PrintsPercentSignsOnce) {
  EXPECT_EQ(summaryUsageText(), kExpectedUsage);
}

// The lookup succeeds for every key, so each case shows both which key was asked for and that the
// paths are built from the returned root.
TEST(ParseSummaryOptions, InstallRootSetsProgramFolderAndScratchFile) {
  struct Case {
    std::string program;
    const char* expectedKey;
  };
  // Program names as this platform spells them ("Tessaly-Preview.exe" on Windows).
  auto named = [](const char* folder, const char* baseName) {
    return std::string(folder) + platform::programFileName(baseName);
  };
  // Covers letter case, a bare file name and backslash folders. "Tessaly-Preview2" shows that the
  // whole file name must match, not just its beginning.
  const Case cases[] = {
      {named("/x/DeskLore/", "Tessaly-Preview"), platform::kKeyPreview},
      {named("/x/DeskLore/", "TESSALY-preview"), platform::kKeyPreview},
      {named("", "Tessaly-Preview"), platform::kKeyPreview},
      {named("C:\\Tessaly\\DeskLore\\", "Tessaly-Preview"), platform::kKeyPreview},
      {named("/x/DeskLore/", "Tessaly-Glimpse"), platform::kKeyGlimpse},
      {named("/x/DeskLore/", "Tessaly-Preview2"), platform::kKeyGlimpse},
      {"", platform::kKeyGlimpse},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a lookup that is never called leaves it empty instead of
    // holding the previous case's key.
    std::string askedKey;
    auto lookup = [&askedKey](const std::string& key) -> std::optional<std::string> {
      askedKey = key;
      return std::string("/srv/tessaly");
    };
    SummaryOptions options;
    ConsoleText console;
    // The key must be derived from the case's program name, even though programPath holds the
    // root's folder once the call returns.
    ASSERT_TRUE(parseSummaryOptions({c.program, "doc.htm"}, options, console, lookup));
    EXPECT_EQ(askedKey, c.expectedKey) << c.program;
    EXPECT_EQ(options.programPath, "/srv/tessaly/DeskLore/");
    EXPECT_EQ(options.scratchOutput, "/srv/tessaly/tmp/tescv.html");
  }
}

// Position does not matter after the program name, but spelling and letter case do; with two
// requests the first one decides.
TEST(SummaryRequest, OnlyTheExactLongOptionsAskForHelpOrVersion) {
  struct Case {
    std::vector<std::string> arguments;  // after the program
    SummaryRequest expected;
  };
  const Case cases[] = {
      {{"--help"}, SummaryRequest::kHelp},
      {{"doc.htm", "-q", "--version"}, SummaryRequest::kVersion},
      {{"--version", "--help"}, SummaryRequest::kVersion},
      {{"doc.htm"}, SummaryRequest::kSummarize},
      {{}, SummaryRequest::kSummarize},
      // -h names a reference document, so "-help" stays an option of the summary;
      // near misses are documents or illegal options as before.
      {{"doc.htm", "-help"}, SummaryRequest::kSummarize},
      {{"--HELP"}, SummaryRequest::kSummarize},
      {{"--helpful.txt"}, SummaryRequest::kSummarize},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {kProgram};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // The label needs its own text for the case without arguments, since back() on an empty vector
    // is undefined.
    EXPECT_EQ(summaryRequest(arguments), c.expected)
        << (c.arguments.empty() ? std::string("(none)") : c.arguments.back());
  }
  // The program's own path is never a request, whatever it is called.
  EXPECT_EQ(summaryRequest({"--help"}), SummaryRequest::kSummarize);
}

}  // namespace
}  // namespace tessaly
