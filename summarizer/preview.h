// The summarizer program's work after its arguments are known: parse, summarize, print.
#pragma once

#include <string>
#include <vector>

#include "summarizer/summaryoptions.h"

namespace tessaly {

// The summary buffer the program hands to summarizeDocument.
inline constexpr int kProgramSummarySize = 64000;

// Runs the summarizer program on arguments (argument 0 is the program's own path) and
// collects what it prints: the heading "Tessaly Summary:", an empty line, then the
// summary or summarizeDocument's message and a line end. Returns the exit code: 0 after
// a summary or a summary error, -1 when the arguments are missing or illegal.
int runSummaryProgram(const std::vector<std::string>& arguments, ConsoleText& console,
                      const InstallRootLookup& lookupInstallRoot);

}  // namespace tessaly
