// SPDX-License-Identifier: GPL-3.0-or-later
// Tessaly-Preview: prints the extractive summary of the document named on its command
// line. The shell has already split and unquoted the arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/settings.h"
#include "platform/terminal.h"
#include "summarizer/consoleoutput.h"
#include "summarizer/preview.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  // Argument 0 is the program's full file name as the system knows it: its folder holds
  // the profile file and the converters when no install root is recorded.
  if (std::optional<std::string> self = tessaly::platform::ownExecutablePath()) {
    if (arguments.empty()) arguments.emplace_back();
    arguments[0] = *self;
  }
  tessaly::ConsoleText console;
  console.summaryAsUtf8 = tessaly::platform::localeUsesUtf8();
  const int exitCode = tessaly::runSummaryProgram(arguments, console, tessaly::platform::installRoot);
  return tessaly::printConsoleText(console, exitCode, stdout, stderr);
}
