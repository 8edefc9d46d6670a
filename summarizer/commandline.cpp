// SPDX-License-Identifier: GPL-3.0-or-later
// The raw command line split into arguments.
#include "summarizer/commandline.h"

namespace tessaly {
namespace {

// "..." loses both ends; a lone quote becomes empty.
std::string withoutQuotes(const std::string& token) {
  if (token.empty() || token.front() != '"') return token;
  return token.size() < 2 ? std::string() : token.substr(1, token.size() - 2);
}

}  // namespace

std::vector<std::string> splitCommandLine(const std::string& commandLine,
                                          const std::optional<std::string>& programFile) {
  std::vector<std::string> arguments;
  arguments.push_back(programFile.value_or("NULL"));
  const std::size_t length = commandLine.size();
  std::size_t position = 0;
  while (arguments.size() < kMaxCommandLineArguments) {
    while (position < length && commandLine[position] == ' ') ++position;
    if (position >= length) break;
    std::size_t end = commandLine.find(' ', position);
    if (end == std::string::npos) end = length;
    const std::size_t quote = commandLine.find('"', position);
    if (quote != std::string::npos && quote < end) {
      // A quoted part may hold spaces: the token ends at the first space after the
      // closing quote.
      const std::size_t closing = commandLine.find('"', quote + 1);
      end = closing == std::string::npos ? length : commandLine.find(' ', closing + 1);
      if (end == std::string::npos) end = length;
    }
    arguments.push_back(withoutQuotes(commandLine.substr(position, end - position)));
    position = end;
  }
  return arguments;
}

}  // namespace tessaly
