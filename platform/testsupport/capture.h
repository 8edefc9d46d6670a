// SPDX-License-Identifier: GPL-3.0-or-later
// Running a child program and collecting what it prints: for tests and tools that check
// a program's output.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform {

struct CapturedRun {
  int status = -1;             // as runAndWait: exit status 0..255 or 128 + signal
  std::string standardOutput;  // everything the child wrote to its standard output
  std::string standardError;   // everything the child wrote to its standard error
};

// Starts program like runAndWait (no shell, arguments[0] is the child's argument 0) with
// this process's environment changed by environmentChanges ("NAME=value" entries replace
// or add a variable), waits for it and returns its output. None when it could not be
// started. Safe for concurrent use.
std::optional<CapturedRun> runAndCapture(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::vector<std::string>& environmentChanges = {});

}  // namespace tessaly::platform
