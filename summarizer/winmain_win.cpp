// SPDX-License-Identifier: GPL-3.0-or-later
// Tessaly-Preview on Windows: a GUI-subsystem program without a window that splits its
// own raw command line and prints the summary to its standard output.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "summarizer/commandline.h"
#include "summarizer/consoleoutput.h"
#include "summarizer/preview.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  // Argument 0 is the program's full file name; its folder holds the profile file and the
  // converters when no install root is recorded.
  std::optional<std::string> programFile;
  if (HMODULE self = GetModuleHandleA(nullptr)) {
    char path[MAX_PATH * 4];
    DWORD length = GetModuleFileNameA(self, path, sizeof path);
    if (length > 0 && length < sizeof path) {
      programFile = std::string(path, length);
    }
  }
  std::vector<std::string> arguments =
      tessaly::splitCommandLine(commandLine != nullptr ? commandLine : "", programFile);
  tessaly::ConsoleText console;
  const int exitCode =
      tessaly::runSummaryProgram(arguments, console, tessaly::platform::installRoot);
  return tessaly::printConsoleText(console, exitCode, stdout, stderr);
}
