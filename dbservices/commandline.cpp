// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing the finder's -x / -t options from a raw line and from an argument vector.
#include "dbservices/commandline.h"

namespace tessaly {

FinderCommandLine parseWindowsCommandLine(std::string_view line) {
  FinderCommandLine result;
  if (line.substr(0, 2) != "-x") {
    return result;
  }
  result.hasDocument = true;
  std::size_t position = 2;
  char endMark = ' ';
  if (position < line.size() && line[position] == '"') {
    ++position;
    endMark = '"';
    // The last quoted argument's closing mark; only dropped when it is one, so an
    // unquoted install root is not cut short.
    if (line.size() > position && line.back() == '"') {
      line.remove_suffix(1);
    }
  }
  std::size_t end = line.find(endMark, position);
  if (end == std::string_view::npos) {
    end = line.size();
  }
  result.documentPath = std::string(line.substr(position, end - position));

  std::size_t dash = line.find('-', end);
  if (dash == std::string_view::npos) {
    return result;
  }
  std::string_view rest = line.substr(dash);
  if (rest.size() >= 2 && rest[1] == 't') {
    rest.remove_prefix(2);
    if (!rest.empty() && rest.front() == '"') {
      rest.remove_prefix(1);
    }
    if (!rest.empty() && rest.back() == '"') {
      rest.remove_suffix(1);
    }
  }
  result.installRoot = std::string(rest);
  return result;
}

FinderCommandLine parseFinderArguments(const std::vector<std::string>& arguments) {
  FinderCommandLine result;
  bool rootSeen = false;
  for (const std::string& argument : arguments) {
    if (!result.hasDocument && argument.rfind("-x", 0) == 0) {
      result.hasDocument = true;
      result.documentPath = argument.substr(2);
    } else if (!rootSeen && argument.rfind("-t", 0) == 0) {
      rootSeen = true;
      result.installRoot = argument.substr(2);
    }
  }
  return result;
}

}  // namespace tessaly
