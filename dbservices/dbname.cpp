// SPDX-License-Identifier: GPL-3.0-or-later
// makeDbName for Windows and POSIX paths and the folder test of the command line.
#include "dbservices/dbname.h"

#include <vector>

#include "platform/files.h"

namespace tessaly {

std::string makeDbNameWindows(std::string_view folder) {
  std::string copy(folder);
  if (copy.size() == 3) {
    copy.resize(2);  // "C:\" is named like "C:"
  }
  if (copy.size() >= 2) {
    copy[1] = '\\';  // the drive colon becomes a separator, so "C:\Docs" keeps "C"
  }
  // The name starts after the second-to-last mark: step back to the last '\' or ':',
  // over a run of '\' there, then back to the previous '\' or ':' or the start.
  std::size_t start = 0;
  std::size_t position = copy.size();
  while (position > 0 && copy[position - 1] != '\\' && copy[position - 1] != ':') {
    --position;
  }
  if (position > 0) {
    if (copy[position - 1] == '\\') {
      while (position > 0 && copy[position - 1] == '\\') {
        --position;
      }
      while (position > 0 && copy[position - 1] != '\\' && copy[position - 1] != ':') {
        --position;
      }
      start = position;
    } else {
      start = position;  // a ':' ends the search at once
    }
  }
  std::string name = copy.substr(start);
  if (name.size() == 2 && copy.size() == 2) {
    name.resize(1);  // a bare drive is named by its letter
  }
  name += "_mdx";
  for (char& c : name) {
    if (c == '\\') {
      c = '_';
    }
  }
  if (name.size() >= 3 && name[1] == '_' && name[2] == '_') {
    name.erase(1, 1);  // "C__Docs_mdx" from the drive separator and the root separator
  }
  return name;
}

std::string makeDbNamePosix(std::string_view folder) {
  std::vector<std::string_view> components;
  std::size_t position = 0;
  while (position < folder.size()) {
    std::size_t slash = folder.find('/', position);
    std::size_t end = slash == std::string_view::npos ? folder.size() : slash;
    if (end > position) {
      components.push_back(folder.substr(position, end - position));
    }
    position = end + 1;
  }
  if (components.empty()) {
    return "root_mdx";  // "/" has no component to name it by
  }
  std::string name;
  if (components.size() >= 2) {
    name.append(components[components.size() - 2]).append("_");
  }
  name.append(components.back()).append("_mdx");
  return name;
}

std::string makeDbName(std::string_view folder) {
  return platform::pathSeparator() == '\\' ? makeDbNameWindows(folder) : makeDbNamePosix(folder);
}

bool isDirectoryPath(const std::string& path) {
  if (platform::pathSeparator() == '\\' && path.size() <= 3 && path.size() >= 2 &&
      path[1] == ':') {
    return true;
  }
  return platform::isDirectory(path);
}

}  // namespace tessaly
