// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the Windows command-line quoting: every accepted argument list must
// split back, by the C run-time's rules, into exactly the arguments it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/argquote.h"

namespace {

// The C run-time's splitting of a command line (quoted arguments and backslash runs).
std::vector<std::string> splitLikeTheRuntime(const std::string& line) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::string argument;
    bool quoted = false;
    while (i < line.size() && (quoted || line[i] != ' ')) {
      std::size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i < line.size() && line[i] == '"') {
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          argument += '"';
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        argument.append(backslashes, '\\');
        if (i < line.size() && (quoted || line[i] != ' ')) argument += line[i++];
      }
    }
    arguments.push_back(argument);
  }
  return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      arguments.emplace_back();
    } else if (data[i] != '\0') {
      arguments.back() += static_cast<char>(data[i]);
    }
  }
  std::optional<std::string> line = tessaly::platform::joinWindowsCommandLine(arguments);
  bool hasQuote = false;
  for (const std::string& argument : arguments) {
    hasQuote = hasQuote || argument.find('"') != std::string::npos;
  }
  if (line.has_value() == hasQuote) std::abort();  // refused exactly when a quote is inside
  if (line && splitLikeTheRuntime(*line) != arguments) std::abort();
  return 0;
}
