// SPDX-License-Identifier: GPL-3.0-or-later
// Printing what the summarizer program collected, with every write and the final flush
// checked: a summary that never reached its reader is a failure, not a success.
#pragma once

#include <cstdio>

#include "summarizer/summaryoptions.h"

namespace tessaly {

// Writes console.standardError to err, then console.standardOutput to out, and flushes
// both. Returns exitCode when everything was written; otherwise writes
// "Tessaly-Preview: cannot write the summary: <reason>\n" to err and returns 1 (or
// exitCode, when that already reports a failure).
int printConsoleText(const ConsoleText& console, int exitCode, std::FILE* out, std::FILE* err);

}  // namespace tessaly
