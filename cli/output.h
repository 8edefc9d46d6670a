// SPDX-License-Identifier: GPL-3.0-or-later
// The commands' standard output, checked: a write that fails (a full disk, a closed
// pipe) is remembered and turns the command's exit code into a failure with a message.
#pragma once

#include <string_view>

namespace tessaly::cli {

// Writes text (bytes unchanged) to standard output. False once any write of this
// process to standard output has failed; nothing more is written then.
bool writeOutput(std::string_view text);

// printf to standard output, with writeOutput's result.
bool printOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Flushes standard output and returns exitCode when every write reached it. Otherwise
// prints "tessaly <command>: cannot write the output: <reason>" to standard error and
// returns 1 (or exitCode, when that already reports a failure). Called once, at the end.
int finishOutput(const char* command, int exitCode);

}  // namespace tessaly::cli
