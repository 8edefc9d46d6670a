// SPDX-License-Identifier: GPL-3.0-or-later
// The wildcard match of folder enumeration; plain string logic shared by every platform.
#include <cctype>

#include "platform/folders.h"

namespace tessaly::platform {
namespace {

bool sameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) ==
         std::tolower(static_cast<unsigned char>(b));
}

// Classic '*' / '?' match with backtracking to the last star; linear in practice.
bool matchesLongName(std::string_view name, std::string_view pattern) {
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t starPattern = std::string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starName = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || sameLetter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starPattern != std::string_view::npos) {
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

// A short 8.3 name keeps the first three characters of the last extension, so "*.htm"
// reaches "a.html" on Windows; reproduce that for literal three-letter extensions.
bool matchesShortExtension(std::string_view name, std::string_view pattern) {
  if (pattern.size() != 5 || pattern.substr(0, 2) != "*.") {
    return false;
  }
  std::string_view extension = pattern.substr(2);
  for (char c : extension) {
    if (c == '*' || c == '?' || c == '.') {
      return false;
    }
  }
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.size() - dot - 1 <= 3) {
    return false;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (!sameLetter(name[dot + 1 + i], extension[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool matchesWildcard(std::string_view name, std::string_view pattern) {
  if (pattern == "*" || pattern == "*.*") {
    return true;
  }
  return matchesLongName(name, pattern) || matchesShortExtension(name, pattern);
}

}  // namespace tessaly::platform
