// The summarizer program's main logic, kept apart from main() so tests can run it.
#include "summarizer/preview.h"

#include <vector>

#include "summarizer/summarize.h"

namespace tessaly {

int runSummaryProgram(const std::vector<std::string>& arguments, ConsoleText& console,
                      const InstallRootLookup& lookupInstallRoot) {
  SummaryOptions options;
  if (!parseSummaryOptions(arguments, options, console, lookupInstallRoot)) return -1;

  std::vector<char> summary(kProgramSummarySize, '\0');
  const bool byPercent = options.percent > 0;
  summarizeDocument(options.programPath, options.documentPath, options.scratchOutput,
                    options.referencePath, summary.data(), kProgramSummarySize,
                    byPercent ? 1 : 0, byPercent ? options.percent : options.sentences,
                    options.similarity, options.documentSimilarity, options.documentOrder,
                    options.quiet);
  console.standardOutput += "Tessaly Summary:\n\n";
  console.standardOutput += summary.data();
  console.standardOutput += "\n";
  return 0;
}

}  // namespace tessaly
