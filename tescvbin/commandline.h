// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting a raw command line (as Windows hands it to a program, without the program
// name) into tokens: quoted or ending at the next space, bounded in number and length.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

inline constexpr std::size_t kMaxCommandTokens = 10;
inline constexpr std::size_t kMaxTokenLength = 1023;

// Spaces between tokens are skipped. A token starting with a double quote runs to the
// next double quote (both quotes dropped) or the end; any other token runs to the next
// space or the end. A token longer than 1023 bytes is cut there and its rest (in the same
// quoting) becomes the next token. At most 10 tokens are returned; the rest is ignored.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

}  // namespace tessaly
