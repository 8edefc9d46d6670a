// SPDX-License-Identifier: GPL-3.0-or-later
// Windows command-line quoting; plain string logic shared by every platform so the rule
// is tested natively as well as under Windows.
#include "platform/argquote.h"

namespace tessaly::platform {

std::optional<std::string> quoteWindowsArgument(const std::string& argument) {
  if (argument.find('"') != std::string::npos) {
    return std::nullopt;
  }
  std::string quoted = "\"" + argument;
  // The C run-time reads 2n backslashes before a quote as n backslashes and the quote as
  // the end of the argument; only the trailing run meets a quote, since none are inside.
  std::size_t trailing = 0;
  while (trailing < argument.size() && argument[argument.size() - 1 - trailing] == '\\') {
    ++trailing;
  }
  quoted.append(trailing, '\\');
  quoted += '"';
  return quoted;
}

std::optional<std::string> joinWindowsCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    std::optional<std::string> quoted = quoteWindowsArgument(argument);
    if (!quoted) {
      return std::nullopt;
    }
    if (!line.empty()) {
      line += ' ';
    }
    line += *quoted;
  }
  return line;
}

}  // namespace tessaly::platform
