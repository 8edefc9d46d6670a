// SPDX-License-Identifier: GPL-3.0-or-later
// tescvbin on Windows: a GUI-subsystem program without a window. It splits the raw
// command line itself and uses the first two tokens as input and output file.
#include <windows.h>

#include <string>
#include <vector>

#include "tescvbin/commandline.h"
#include "tescvbin/run.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  const std::vector<std::string> tokens =
      tessaly::splitCommandLine(commandLine != nullptr ? commandLine : "");
  // No window and no console to tell anyone: textExtract only looks at the output file.
  return tessaly::runTescvbin(tokens, nullptr);
}
