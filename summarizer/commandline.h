// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting a raw command line into arguments, the way the summarizer program's Windows
// build receives it (POSIX systems hand over argv already split and unquoted).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessaly {

// At most this many arguments, argument 0 included, are used.
inline constexpr std::size_t kMaxCommandLineArguments = 20;

// Splits commandLine (without the program name) into arguments:
// - argument 0 is programFile, or "NULL" when there is none;
// - tokens are cut at spaces, and runs of spaces give no empty tokens;
// - a token holding a double quote runs on past the next double quote after it (spaces
//   included) up to the next space, or to the end of the line when no quote closes it;
// - an argument that begins with a double quote loses that character and its last one;
// - tokens beyond kMaxCommandLineArguments arguments are ignored.
std::vector<std::string> splitCommandLine(const std::string& commandLine,
                                          const std::optional<std::string>& programFile);

}  // namespace tessaly
