// SPDX-License-Identifier: GPL-3.0-or-later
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
// summary or summarizeDocument's message and a line end. A document (or reference)
// read through a converter gets a scratch file of its own, named after
// options.scratchOutput (in the user's scratch folder instead when the user cannot
// write the install root, platform/storage.h) and removed before the function returns.
// "--help" or "--version" among the arguments prints that text instead (exit code 0).
// Returns the exit code: 0 after a summary (an empty one included), 1 when
// summarizeDocument made none (its message, if any, is printed under the heading as
// after a summary), -1 when the arguments are missing or illegal, 1 when no scratch file
// could be created (the cause on standard error).
int runSummaryProgram(const std::vector<std::string>& arguments, ConsoleText& console,
                      const InstallRootLookup& lookupInstallRoot);

}  // namespace tessaly
