// SPDX-License-Identifier: GPL-3.0-or-later
// Option parsing and usage text of the summarizer program.
#include "summarizer/summaryoptions.h"

#include <cctype>
#include <climits>

#include "platform/process.h"
#include "platform/settings.h"
#include "textextract/compare.h"

namespace tessaly {
namespace {

// The lines as printf formats; "%%" prints as "%".
constexpr const char* kUsageFormats[] = {
    " Tessaly-Summarizer <File>  [-r<reference text file>] [-h<reference html file>]\n"
    "    [(-n<no of sentences> | -p<shrink %%>)]\n"
    "    [-s<similarity>] [-d<document similarity>] [-o] [-q] [-t]\n",
    " <File>                    :: file to analyze\n",
    " [-r<reference file>]      :: reference text file\n",
    " [-h<reference file>]      :: reference html file\n",
    " [-n<no of sentences>]     :: max. no of sentences or\n",
    " [-p<shrink %%>]            :: compress to n %%\n",
    " [-s<similarity>]          :: 0 - 100 (%% similarity) default : 50\n",
    " [-d<document similarity>] :: 0 - 100 (%% similarity) default : 5\n",
    " [-o]                      :: original order\n",
    " [-q]                      :: quiet\n",
    " [-t]                      :: plain Textfile\n",
};

// Keeps the first sign of each "%%" pair and skips the second, so "<shrink %%>" becomes "<shrink
// %>". No printf runs here, so other text passes through unchanged. Peeking at c[1] stays inside
// the string because c[0] is then a percent sign, not the terminator.
std::string expandPercentSigns(const char* format) {
  std::string text;
  for (const char* c = format; *c != '\0'; ++c) {
    text += *c;
    if (c[0] == '%' && c[1] == '%') ++c;
  }
  return text;
}

// A value in double quotes loses the quote and the argument's last character.
std::string unquoted(const std::string& value) {
  // A lone quote has size 1, where size() - 2 would wrap around, so it gives an empty string
  // directly.
  if (value.empty() || value.front() != '"') return value;
  return value.size() < 2 ? std::string() : value.substr(1, value.size() - 2);
}

// Two characters decide, ignoring case, and the value follows them directly: "-N2" matches "-n",
// and "-help" matches "-h" with "elp" as its value.
bool hasOption(const std::string& argument, const char* option) {
  return compareIgnoreCaseN(argument.c_str(), option, 2) == 0;
}

// Applies one option; false when the argument is none of them.
bool applyOption(const std::string& argument, SummaryOptions& options) {
  // Arguments shorter than two characters, such as "-", also get here before they are rejected,
  // and substr(2) would throw on them.
  const std::string value = argument.size() > 2 ? argument.substr(2) : std::string();
  if (hasOption(argument, "-r") || hasOption(argument, "-h")) {
    // Both reference options fill the same field, so the later one replaces the earlier.
    options.referencePath = unquoted(value);
  } else if (hasOption(argument, "-n")) {
    options.sentences = optionNumber(value);
    // Clearing the other limit makes the last option win: "-n4 -p20" ends with sentences 0 and
    // percent 20.
    options.percent = 0;
  } else if (hasOption(argument, "-s")) {
    options.similarity = optionNumber(value);
  } else if (hasOption(argument, "-d")) {
    options.documentSimilarity = optionNumber(value);
  } else if (hasOption(argument, "-p")) {
    options.percent = optionNumber(value);
    options.sentences = 0;
  } else if (hasOption(argument, "-o")) {
    options.documentOrder = 1;
  } else if (hasOption(argument, "-q")) {
    options.quiet = 1;
  } else if (!hasOption(argument, "-t") && !hasOption(argument, "-v")) {
    // "-t" and "-v" are accepted without setting a field; whatever else matched no branch is
    // rejected.
    return false;
  }
  return true;
}

std::string fileNameOf(const std::string& path) {
  const std::string::size_type last = path.find_last_of("/\\");
  return last == std::string::npos ? path : path.substr(last + 1);
}

}  // namespace

// Built once, on the first call; later calls return a reference to the same string.
const std::string& summaryUsageText() {
  static const std::string text = [] {
    std::string all;
    for (const char* format : kUsageFormats) all += expandPercentSigns(format);
    return all;
  }();
  return text;
}

// Exact, case-sensitive comparison. It has to be asked before parseSummaryOptions, which would
// take "--help" as the document when it is argument 1 and as an illegal option further on.
SummaryRequest summaryRequest(const std::vector<std::string>& arguments) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--help") return SummaryRequest::kHelp;
    if (arguments[i] == "--version") return SummaryRequest::kVersion;
  }
  return SummaryRequest::kSummarize;
}

const std::string& summaryHelpText() {
  // The usage lines stay as they are (scripts compare them after "Parameter missing");
  // the two options that need no document follow in the same layout.
  static const std::string text = summaryUsageText() +
                                  " [--help]                  :: show this text\n"
                                  " [--version]               :: show the version\n";
  return text;
}

std::string summaryVersionText() {
  return std::string("Tessaly-Preview (Tessaly) ") + TESSALY_VERSION + "\n";
}

// A path without a separator is compared whole, and an empty one selects the Glimpse key.
const char* summaryProductKey(const std::string& programPath) {
  const std::string ownName = platform::programFileName("Tessaly-Preview");
  return compareIgnoreCase(fileNameOf(programPath).c_str(), ownName.c_str()) == 0
             ? platform::kKeyPreview
             : platform::kKeyGlimpse;
}

int optionNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // The post-increment consumes either sign, while only '-' sets the flag.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  // Saturating as soon as the int range is left keeps the accumulator from overflowing.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // The bound is INT_MAX + 1 because -2147483648 has that magnitude and must survive until it is
    // negated. At the break value is at most 21474836489, well inside long long.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool parseSummaryOptions(const std::vector<std::string>& arguments, SummaryOptions& options,
                         ConsoleText& console, const InstallRootLookup& lookupInstallRoot) {
  // Resetting first keeps settings of an earlier parse from leaking into this one.
  options = SummaryOptions{};
  if (!arguments.empty()) options.programPath = arguments[0];
  // Argument 1 is the document whatever it looks like, even "-q"; options are read only from
  // argument 2 on.
  if (arguments.size() > 1) options.documentPath = unquoted(arguments[1]);
  bool legal = true;
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    if (!applyOption(arguments[i], options)) {
      console.standardError += "Error illegal argument " + arguments[i] + "\n";
      legal = false;
      break;
    }
  }
  if (lookupInstallRoot) {
    // The product key comes from argument 0, so the lookup must run before programPath is
    // overwritten below. It also runs when the arguments are illegal, so these fields may be set
    // although the function returns false.
    if (std::optional<std::string> root =
            lookupInstallRoot(summaryProductKey(options.programPath))) {
      options.installRoot = *root;
      options.programPath = *root + "/DeskLore/";
      options.scratchOutput = *root + "/tmp/tescv.html";
    }
  }
  if (arguments.size() < 2 || !legal) {
    console.standardOutput += "Parameter missing\n";
    console.standardOutput += summaryUsageText();
    return false;
  }
  return true;
}

}  // namespace tessaly
