// SPDX-License-Identifier: GPL-3.0-or-later
// The raw command-line splitter used by tescvbin where the OS hands over one string.
#include "tescvbin/commandline.h"

namespace tessaly {

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
  std::vector<std::string> tokens;
  std::size_t position = 0;
  bool continuesQuoted = false;  // a cut quoted token goes on in quotes
  while (tokens.size() < kMaxCommandTokens) {
    bool quoted = continuesQuoted;
    if (!continuesQuoted) {
      while (position < commandLine.size() && commandLine[position] == ' ') {
        ++position;
      }
      if (position >= commandLine.size()) {
        break;
      }
      if (commandLine[position] == '"') {
        quoted = true;
        ++position;
      }
    }
    continuesQuoted = false;
    const char end = quoted ? '"' : ' ';
    std::string token;
    while (position < commandLine.size() && commandLine[position] != end) {
      if (token.size() == kMaxTokenLength) {
        continuesQuoted = quoted;
        break;
      }
      token.push_back(commandLine[position++]);
    }
    if (!continuesQuoted && quoted && position < commandLine.size()) {
      ++position;  // the closing quote
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

}  // namespace tessaly
