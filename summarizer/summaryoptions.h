// SPDX-License-Identifier: GPL-3.0-or-later
// The summarizer program's options: their record, the parser with its messages, and
// the usage text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {

// What a program run prints, kept apart so tests can compare it byte for byte.
struct ConsoleText {
  std::string standardOutput;
  std::string standardError;
  // Set by the caller when the user's locale expects UTF-8: a summary's text is then
  // written as UTF-8. Messages keep their bytes, since the paths in them are file-system
  // bytes.
  bool summaryAsUtf8 = false;
};

struct SummaryOptions {
  std::string installRoot;     // the install root found, or empty
  std::string programPath;     // argument 0, or <install root>/DeskLore/
  std::string scratchOutput;   // empty, or <install root>/tmp/tescv.html: the pattern of
                               // the program's scratch files (tescv-<unique>.html)
  std::string documentPath;    // argument 1
  std::string referencePath;   // -r or -h; empty means no reference
  int sentences = 3;           // -n
  int percent = 100;           // -p; -n and -p clear each other
  int similarity = 50;         // -s
  int documentSimilarity = 5;  // -d
  short documentOrder = 0;     // -o
  short quiet = 0;             // -q
};

// Looks up the install root recorded for a product key; platform::installRoot in the
// program, a fake in tests.
using InstallRootLookup = std::function<std::optional<std::string>(const std::string&)>;

// The usage text, as printed after "Parameter missing".
const std::string& summaryUsageText();

// What a run is asked for before its options are parsed: an argument "--help" or
// "--version" (exactly, anywhere after the program name; the first one counts) asks for
// that text instead of a summary, so neither is ever taken for a document.
enum class SummaryRequest { kSummarize, kHelp, kVersion };
SummaryRequest summaryRequest(const std::vector<std::string>& arguments);

// The text of --help: the usage text and the lines of --help and --version.
const std::string& summaryHelpText();
// The line of --version: "Tessaly-Preview (Tessaly) <version>\n".
std::string summaryVersionText();

// The settings key of the program: the Preview key when the file name of programPath is
// the summarizer program's own (compared ignoring case), else the Glimpse key.
const char* summaryProductKey(const std::string& programPath);

// A C atoi value: leading white space, an optional sign, then digits up to the first
// other byte; no digits give 0. Values beyond the int range stick to its ends.
int optionNumber(const std::string& text);

// Fills options from arguments (argument 0 is the program, argument 1 the document,
// options from argument 2 on, each recognised by its first two characters ignoring
// case). An unknown option writes "Error illegal argument <arg>\n" to standard error and
// ends parsing. When the install root is known, programPath and scratchOutput are set
// from it. Fewer than two arguments or an unknown option write "Parameter missing\n" and
// the usage text to standard output and return false.
bool parseSummaryOptions(const std::vector<std::string>& arguments, SummaryOptions& options,
                         ConsoleText& console, const InstallRootLookup& lookupInstallRoot);

}  // namespace tessaly
