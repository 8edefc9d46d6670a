// SPDX-License-Identifier: GPL-3.0-or-later
// `tessaly profile`: builds a language profile file from samples, writes a built-in
// profile as a file, and shows the totals and largest pairs of a profile file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/output.h"
#include "cli/terminaltext.h"
#include "engine/profile.h"
#include "retrieval/profilebuilder.h"

namespace tessaly::cli {
namespace {

// Picks one of three subcommands by the first word; each then parses its own words from index 1 on
// and returns the exit code. Build and dump both end in writeProfile and differ in where the
// profile comes from: computed from samples, or one of the two built in. Show goes the other way,
// reading a profile file and printing figures from it. A wrong command line ends in usageError
// with code 2, while a profile that cannot be built, read or written gives 1.
constexpr const char* kSynopsis =
    "usage: tessaly profile build SAMPLE... -o FILE [--floor N] [--language de|en]\n"
    "       tessaly profile dump de|en -o FILE\n"
    "       tessaly profile show FILE [--top N]\n";

// A printf format, unlike kSynopsis: runProfile fills the one %d with the default floor. A literal
// per cent sign added here must be doubled, and another conversion needs another argument.
constexpr const char* kDetails =
    "\n"
    "build  builds a profile from ISO-8859-1 plain-text samples of one language and\n"
    "       writes it as a 13,004-byte profile file (the format of \"tessaly.de\").\n"
    "       --floor N drops weights below N parts per million (default %d);\n"
    "       --language sets the language flag of the result (de: 0, en: 1; default de).\n"
    "dump   writes the built-in German (de) or English (en) profile as a profile file.\n"
    "show   prints the version, dimension, weight sum, non-zero slots and the largest\n"
    "       pairs (default 8) of a profile file.\n";

// Returns the exit code so that callers can report and leave in one statement. It prints the
// synopsis alone; the details appear with --help.
int usageError(const std::string& message) {
  std::fprintf(stderr, "tessaly profile: %s\n%s", message.c_str(), kSynopsis);
  return 2;
}

bool wantsHelp(const std::vector<std::string>& arguments) {
  for (const auto& word : arguments) {
    if (word == "--help" || word == "-h") return true;
  }
  return false;
}

// The whole text must be the number: for "12x" strtol stops at the x, so *end is not the
// terminator and the result is false. The empty text needs its own test, because there end would
// already stand on the terminator and 0 would pass. A number too large for long comes back as
// LONG_MAX and then fails the callers' upper bounds. value is overwritten even when the result is
// false, so use it only after true.
bool parseNumber(const std::string& text, long low, long high, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' && value >= low && value <= high;
}

// Flag 0 is German (primary), 1 English (secondary); -1 for an unknown language.
int languageFlag(const std::string& language) {
  if (language == "de") return 0;
  if (language == "en") return 1;
  return -1;
}

// The one place where build and dump write their result, so both give the same message and exit
// code when it fails.
int writeProfile(const std::string& output, const LanguageProfile& profile) {
  if (writeProfileFile(output, profile) != 1) {
    std::fprintf(stderr, "tessaly profile: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

// Options and samples may come in any order, and a repeated option replaces its earlier value. The
// required parts are checked after the loop, before any sample is read.
int runBuild(const std::vector<std::string>& arguments) {
  std::vector<std::string> samples;
  std::string output;
  long floor = kDefaultProfileFloor;
  int flag = 0;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // Tested before each ++i below, so an option at the end of the line gets its message instead
    // of a read past the last word.
    const bool hasValue = i + 1 < arguments.size();
    if (word == "-o") {
      if (!hasValue) return usageError("-o needs a file name");
      output = arguments[++i];
    } else if (word == "--floor") {
      if (!hasValue || !parseNumber(arguments[++i], 0, 1000000, floor)) {
        return usageError("--floor needs a number from 0 to 1000000");
      }
    } else if (word == "--language") {
      // The assignment happens inside the condition; -1 for an unknown language leaves at once, so
      // flag is 0 or 1 when buildProfile gets it.
      if (!hasValue || (flag = languageFlag(arguments[++i])) < 0) {
        return usageError("--language needs de or en");
      }
    } else if (word.size() > 1 && word[0] == '-') {
      return usageError("unknown option " + word);
    } else {
      samples.push_back(word);
    }
  }
  if (samples.empty()) return usageError("build needs at least one sample file");
  if (output.empty()) return usageError("build needs -o FILE");
  // The cast loses nothing: floor is either the default or was checked to lie from 0 to 1000000.
  ProfileBuild build = buildProfile(samples, static_cast<int32_t>(floor), flag);
  if (!build.ok) {
    std::fprintf(stderr, "tessaly profile: %s\n", build.error.c_str());
    return 1;
  }
  return writeProfile(output, build.profile);
}

int runDump(const std::vector<std::string>& arguments) {
  std::string language;
  std::string output;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "-o") {
      if (i + 1 >= arguments.size()) return usageError("-o needs a file name");
      output = arguments[++i];
    } else if (language.empty() && arguments[i][0] != '-') {
      language = arguments[i];
    } else {
      return usageError("unexpected argument " + arguments[i]);
    }
  }
  // A missing language is still empty here and gives -1 like an unknown one, so both share one
  // message.
  const int flag = languageFlag(language);
  if (flag < 0) return usageError("dump needs de or en");
  if (output.empty()) return usageError("dump needs -o FILE");
  return writeProfile(output, flag == 0 ? builtinPrimaryProfile() : builtinSecondaryProfile());
}

// Takes one file; a second plain word is refused, as is an empty one.
int runShow(const std::vector<std::string>& arguments) {
  std::string path;
  long top = 8;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--top") {
      if (i + 1 >= arguments.size() || !parseNumber(arguments[++i], 1, 3249, top)) {
        return usageError("--top needs a number from 1 to 3249");
      }
    } else if (path.empty() && !arguments[i].empty() && arguments[i][0] != '-') {
      path = arguments[i];
    } else {
      return usageError("unexpected argument " + arguments[i]);
    }
  }
  if (path.empty()) return usageError("show needs a profile file");
  LanguageProfile profile;
  if (readProfileFile(path, profile) != 1) {
    std::fprintf(stderr, "tessaly profile: cannot open %s for reading and writing\n",
                 path.c_str());
    return 1;
  }
  // 64 bits because the weights are added as int32_t values: three of 1,000,000,000 already exceed
  // the 2,147,483,647 that 32 bits can hold.
  int64_t sum = 0;
  int nonZero = 0;
  for (int32_t w : profile.weights) {
    sum += w;
    nonZero += w != 0 ? 1 : 0;
  }
  // A failed write is reported when the command ends; the rest is not tried.
  if (!printOutput("file:       %s\n", path.c_str()) ||
      !printOutput("version:    %d\n", profile.version) ||
      !printOutput("dimension:  %d\n", profile.dimension) ||
      !printOutput("weight sum: %lld\n", static_cast<long long>(sum)) ||
      !printOutput("non-zero:   %d\n", nonZero) || !printOutput("largest pairs:\n")) {
    return 0;
  }
  // The cast is harmless to the sign: top is 8 or was checked to be at least 1.
  for (const SlotWeight& entry : largestWeights(profile.weights, static_cast<std::size_t>(top))) {
    if (!printOutput("  %s %8d  (slot %d)\n", textForOutput(slotPairName(entry.slot)).c_str(),
                     entry.weight, entry.slot)) {
      break;
    }
  }
  return 0;
}

int runProfile(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return usageError("missing subcommand");
  // Looks at every word before any subcommand parses, so "build --help" prints the help instead of
  // failing on an unknown option.
  if (wantsHelp(arguments)) {
    std::fputs(kSynopsis, stdout);
    std::printf(kDetails, static_cast<int>(kDefaultProfileFloor));
    return 0;
  }
  const std::string& action = arguments[0];
  if (action == "build") return runBuild(arguments);
  if (action == "dump") return runDump(arguments);
  if (action == "show") return runShow(arguments);
  return usageError("unknown subcommand " + action);
}

const CommandRegistration registration{
    Command{"profile", "build, dump or show language profile files", runProfile}};

}  // namespace
}  // namespace tessaly::cli
