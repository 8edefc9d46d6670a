// SPDX-License-Identifier: GPL-3.0-or-later
// The summarizer program's main logic, kept apart from main() so tests can run it.
#include "summarizer/preview.h"

#include <optional>
#include <vector>

#include "platform/scratchfile.h"
#include "platform/storage.h"
#include "summarizer/summarize.h"
#include "textextract/latin1.h"
#include "textextract/textextract.h"

namespace tessaly {

int runSummaryProgram(const std::vector<std::string>& arguments, ConsoleText& console,
                      const InstallRootLookup& lookupInstallRoot) {
  switch (summaryRequest(arguments)) {
    case SummaryRequest::kHelp:
      console.standardOutput += summaryHelpText();
      return 0;
    case SummaryRequest::kVersion:
      console.standardOutput += summaryVersionText();
      return 0;
    case SummaryRequest::kSummarize:
      break;
  }
  SummaryOptions options;
  if (!parseSummaryOptions(arguments, options, console, lookupInstallRoot)) return -1;
  if (!options.installRoot.empty()) {
    // An install root the user cannot write keeps no scratch files: they go to the
    // user's own scratch folder, made when missing.
    const platform::StoragePlaces places = platform::storagePlacesFor(options.installRoot);
    if (places.perUser) {
      options.scratchOutput = places.scratchFolder + "/tescv.html";
      platform::prepareScratchFolder(places);  // a failure is reported with the scratch file
    }
  }

  // The converter writes into a scratch file of this run alone (options.scratchOutput is
  // only its pattern), so two summaries at once never read each other's text; it is
  // removed however the run ends. Without an install root there is no pattern, and a
  // document that needs a converter cannot be summarized, as summarizeDocument says.
  std::optional<platform::ScratchFile> scratch;
  if (!options.scratchOutput.empty() &&
      (usesConverter(options.documentPath, ExtensionTable::Summarizer) ||
       usesConverter(options.referencePath, ExtensionTable::Summarizer))) {
    std::string reason;
    scratch = platform::ScratchFile::create(options.scratchOutput, reason);
    if (!scratch) {
      console.standardError += "Tessaly-Preview: no scratch file for the converter beside " +
                               options.scratchOutput + ": " + reason + "\n";
      return 1;
    }
  }

  std::vector<char> summary(kProgramSummarySize, '\0');
  const bool byPercent = options.percent > 0;
  const int result = summarizeDocument(options.programPath, options.documentPath,
                                       scratch ? scratch->path() : std::string(),
                                       options.referencePath, summary.data(),
                                       kProgramSummarySize, byPercent ? 1 : 0,
                                       byPercent ? options.percent : options.sentences,
                                       options.similarity, options.documentSimilarity,
                                       options.documentOrder, options.quiet);
  console.standardOutput += "Tessaly Summary:\n\n";
  console.standardOutput +=
      result == 0 && console.summaryAsUtf8 ? latin1ToUtf8(summary.data()) : summary.data();
  console.standardOutput += "\n";
  // The bytes above are what callers parse, failure or not; the exit code tells a script
  // whether there was a summary without reading the message.
  return result == 0 ? 0 : 1;
}

}  // namespace tessaly
