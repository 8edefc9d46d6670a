// The summarizer program's main logic, kept apart from main() so tests can run it.
#include "summarizer/preview.h"

#include <vector>

#include "summarizer/summarize.h"
#include "textextract/latin1.h"

namespace tessaly {

int runSummaryProgram(const std::vector<std::string>& arguments, ConsoleText& console,
                      const InstallRootLookup& lookupInstallRoot) {
  SummaryOptions options;
  if (!parseSummaryOptions(arguments, options, console, lookupInstallRoot)) return -1;

  std::vector<char> summary(kProgramSummarySize, '\0');
  const bool byPercent = options.percent > 0;
  const int result = summarizeDocument(options.programPath, options.documentPath, options.scratchOutput,
                    options.referencePath, summary.data(), kProgramSummarySize,
                    byPercent ? 1 : 0, byPercent ? options.percent : options.sentences,
                    options.similarity, options.documentSimilarity, options.documentOrder,
                    options.quiet);
  console.standardOutput += "Tessaly Summary:\n\n";
  console.standardOutput +=
      result == 0 && console.summaryAsUtf8 ? latin1ToUtf8(summary.data()) : summary.data();
  console.standardOutput += "\n";
  return 0;
}

}  // namespace tessaly
