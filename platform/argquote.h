// SPDX-License-Identifier: GPL-3.0-or-later
// Windows command-line quoting: how one argument list becomes the single command line a
// Windows child receives, so that the child's C run-time splits it back unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform {

// Encloses `argument` in double quotes for a Windows command line. Backslashes that
// would stand before the closing quote are doubled, so "C:\Temp\" stays one argument
// ending in a backslash. An argument holding a double quote is refused (none): a
// Windows path never holds one, and a quote could otherwise end the argument early and
// add arguments of its own.
std::optional<std::string> quoteWindowsArgument(const std::string& argument);

// The arguments quoted and joined by single blanks; none when any of them is refused.
std::optional<std::string> joinWindowsCommandLine(const std::vector<std::string>& arguments);

}  // namespace tessaly::platform
