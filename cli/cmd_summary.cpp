// SPDX-License-Identifier: GPL-3.0-or-later
// `tessaly summary FILE`: the summary of one document for people and scripts: its best
// sentences with their percentages (or in document order), as text or as JSON.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/json.h"
#include "cli/output.h"
#include "cli/summarymessages.h"
#include "cli/terminaltext.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/scratchfile.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "summarizer/scoreddocument.h"
#include "summarizer/summaryconstants.h"
#include "summarizer/summarychoice.h"
#include "textextract/latin1.h"
#include "textextract/textextract.h"

namespace tessaly::cli {
namespace {

// The window's and Tessaly-Preview's default length.
constexpr int kDefaultSentences = 3;

struct SummaryCommandOptions {
  std::string file;
  bool byPercent = false;
  int length = kDefaultSentences;  // sentences, or per cent when byPercent
  bool documentOrder = false;
  bool json = false;
};

// A whole number from minimum to maximum written with digits only, else none.
std::optional<int> parseLength(const std::string& text, int minimum, int maximum) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < minimum || value > maximum) return std::nullopt;
  return value;
}

// "tessaly summary: <message>\n" on standard error; message is already in the locale's
// encoding.
void printError(const std::string& message) {
  std::fprintf(stderr, "tessaly summary: %s\n", message.c_str());
}

// A wrong command line: the message, then the help text; exit code 2.
int usageError(const std::string& message) {
  printError(message);
  std::fprintf(stderr, "\n%s", textForOutput(summaryCommandTexts().help).c_str());
  return 2;
}

// Fills options from the words after "summary". Returns an exit code when the run ends
// here (help or a wrong command line), none when the summary is to be made.
std::optional<int> parseArguments(const std::vector<std::string>& arguments,
                                  SummaryCommandOptions& options) {
  const SummaryCommandTexts& texts = summaryCommandTexts();
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    const bool option = !optionsEnded && word.size() > 1 && word[0] == '-';
    if (option && (word == "--help" || word == "-h")) {
      std::fputs(textForOutput(texts.help).c_str(), stdout);
      return 0;
    }
    if (option && word == "--") {
      optionsEnded = true;
    } else if (option && word == "--order") {
      options.documentOrder = true;
    } else if (option && word == "--json") {
      options.json = true;
    } else if (option && (word.rfind("-n", 0) == 0 || word.rfind("-p", 0) == 0) &&
               word.rfind("--", 0) != 0) {
      // "-n 5" or "-n5", as Tessaly-Preview takes it.
      const std::string name = word.substr(0, 2);
      std::string value = word.substr(2);
      if (value.empty()) {
        if (i + 1 >= arguments.size()) {
          return usageError(fillMessage(texts.needsValue, {{"option", name}}));
        }
        value = arguments[++i];
      }
      const bool percent = name == "-p";
      const std::optional<int> length =
          percent ? parseLength(value, 1, 100) : parseLength(value, 1, 999999999);
      if (!length) {
        return usageError(
            fillMessage(percent ? texts.badPercent : texts.badCount, {{"value", value}}));
      }
      // As in Tessaly-Preview, -n and -p replace each other.
      options.byPercent = percent;
      options.length = *length;
    } else if (option) {
      return usageError(fillMessage(texts.unknownOption, {{"option", word}}));
    } else if (options.file.empty()) {
      options.file = word;
    } else {
      return usageError(
          fillMessage(texts.twoFiles, {{"first", options.file}, {"second", word}}));
    }
  }
  if (options.file.empty()) return usageError(fillMessage(texts.noFile));
  return std::nullopt;
}

// Where the profile file and the converters lie and where converters write: the
// install root's program and scratch folders when a root is known (the scratch folder
// is the user's own when the root cannot be written), else this program's folder and
// the system's temp folder, as the summary window does.
struct SummaryPlaces {
  std::string programFolder;   // ends with a separator
  std::string scratchPattern;  // ScratchFile makes the name unique
};

SummaryPlaces summaryPlaces() {
  const std::string separator(1, platform::pathSeparator());
  SummaryPlaces places;
  if (std::optional<std::string> root = platform::installRoot(platform::kKeyPreview)) {
    const platform::StoragePlaces storage = platform::storagePlacesFor(*root);
    places.programFolder = storage.programFolder + separator;
    if (platform::prepareScratchFolder(storage).empty()) {
      places.scratchPattern = storage.scratchFolder + separator + "summary.html";
      return places;
    }
  } else {
    places.programFolder = platform::folderOf(platform::ownExecutablePath().value_or(""));
  }
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  places.scratchPattern =
      (error ? std::filesystem::path(".") : temp).string() + separator + "summary.html";
  return places;
}

// The types the summaries read, from text extraction's own table: ".htm .html ...".
std::string readTypes() {
  std::string types;
  for (const std::string& extension : recognisedExtensions(ExtensionTable::Summarizer)) {
    types += (types.empty() ? "" : " ") + extension;
  }
  return types;
}

// Why file cannot be summarized before it is read, or empty: missing, a folder, or a
// type that text extraction does not read.
std::string checkDocument(const std::string& file) {
  const SummaryCommandTexts& texts = summaryCommandTexts();
  if (!platform::pathExists(file)) return fillMessage(texts.noSuchFile, {{"path", file}});
  if (platform::isDirectory(file)) return fillMessage(texts.folder, {{"path", file}});
  if (!isRecognisedExtension(file, ExtensionTable::Summarizer)) {
    const std::string extension = std::filesystem::path(file).extension().string();
    return extension.size() > 1
               ? fillMessage(texts.typeNotRead,
                             {{"path", file}, {"type", extension}, {"types", readTypes()}})
               : fillMessage(texts.noExtension, {{"path", file}, {"types", readTypes()}});
  }
  return "";
}

// The percentage shown for a sentence. Where the best and the level score are equal
// (one sentence, or all scored alike) every sentence is as good as the best: 100.
int32_t shownPercentage(int32_t similarity) {
  return similarity == kUndefinedPercentage ? 100 : similarity;
}

// Text: sentences separated by an empty line, best first each after its percentage
// line, in document order without them (as Tessaly-Preview -o).
std::string asText(const std::vector<SummarySentence>& sentences, bool documentOrder) {
  std::string text;
  for (const SummarySentence& sentence : sentences) {
    if (!text.empty()) text += "\n";
    if (!documentOrder) text += std::to_string(shownPercentage(sentence.similarity)) + " %\n";
    text += textForOutput(sentence.text) + "\n";
  }
  return text;
}

// One JSON object on one line, in UTF-8 whatever the locale.
std::string asJson(const std::string& file, const std::vector<SummarySentence>& sentences) {
  std::string json = "{\"file\":" + jsonString(file) + ",\"sentences\":[";
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    if (i > 0) json += ",";
    json += "{\"percentage\":" + std::to_string(shownPercentage(sentences[i].similarity)) +
            ",\"text\":" + jsonString(latin1ToUtf8(sentences[i].text)) + "}";
  }
  return json + "]}\n";
}

int runSummary(const std::vector<std::string>& arguments) {
  SummaryCommandOptions options;
  if (std::optional<int> exitCode = parseArguments(arguments, options)) return *exitCode;
  const SummaryCommandTexts& texts = summaryCommandTexts();
  if (std::string problem = checkDocument(options.file); !problem.empty()) {
    printError(problem);
    return 1;
  }

  const SummaryPlaces places = summaryPlaces();
  // A scratch file of this run alone, removed on every way out of this function.
  std::optional<platform::ScratchFile> scratch;
  if (usesConverter(options.file, ExtensionTable::Summarizer)) {
    std::string reason;
    scratch = platform::ScratchFile::create(places.scratchPattern, reason);
    if (!scratch) {
      printError(fillMessage(texts.noScratch, {{"path", options.file},
                                               {"pattern", places.scratchPattern},
                                               {"reason", reason}}));
      return 1;
    }
  }
  ScoredDocument scored = scoreDocument(places.programFolder, options.file,
                                        scratch ? scratch->path() : std::string(), "");
  if (scored.failure == ScoringFailure::kDocumentNotFound) {
    printError(fillMessage(texts.unreadable, {{"path", options.file}}));
    return 1;
  }
  if (!scored.ok()) {
    printError(fillMessage(texts.noText, {{"path", options.file}}));
    return 1;
  }

  const int quota = options.byPercent
                        ? percentageQuota(scored.document->sentenceCount, options.length)
                        : options.length;
  std::vector<SummarySentence> sentences = chooseSummary(scored, quota);
  if (sentences.empty()) {
    printError(fillMessage(texts.nothingLeft, {{"path", options.file}}));
    return 1;
  }
  if (options.documentOrder) sentences = inDocumentOrder(std::move(sentences));
  writeOutput(options.json ? asJson(options.file, sentences)
                           : asText(sentences, options.documentOrder));
  return 0;
}

const CommandRegistration kSummary{
    {"summary", "print the best sentences of a document, with their percentages or as JSON",
     runSummary}};

}  // namespace
}  // namespace tessaly::cli
