// SPDX-License-Identifier: GPL-3.0-or-later
// Windows process start and wait (the C run-time's _spawnv in wait mode, every argument
// in double quotes) and the own program path (GetModuleFileName).
#include "platform/process.h"

#include <windows.h>
#include <process.h>

#include "platform/argquote.h"

namespace tessaly::platform {

int runAndWait(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> quoted;
  const std::vector<std::string> programOnly{program};
  for (const std::string& argument : arguments.empty() ? programOnly : arguments) {
    std::optional<std::string> one = quoteWindowsArgument(argument);
    if (!one) {
      return -1;  // a double quote inside could add arguments of its own
    }
    quoted.push_back(*one);
  }
  // _spawnv joins its arguments with blanks as they stand, so the quotes pass through;
  // the program itself is a path and is never looked up in PATH.
  std::vector<const char*> argv;
  for (const std::string& argument : quoted) {
    argv.push_back(argument.c_str());
  }
  argv.push_back(nullptr);
  intptr_t status = _spawnv(_P_WAIT, program.c_str(), argv.data());
  return status < 0 ? -1 : static_cast<int>(status);
}

std::string programFileName(std::string_view baseName) {
  return std::string(baseName) + ".exe";
}

std::optional<std::string> ownExecutablePath() {
  char buffer[MAX_PATH * 4];
  DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  if (length == 0 || length >= sizeof buffer) {
    return std::nullopt;
  }
  return std::string(buffer, length);
}

}  // namespace tessaly::platform
