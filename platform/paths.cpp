// SPDX-License-Identifier: GPL-3.0-or-later
// Path text by the separators of files.h; shared by every layer that builds or splits
// paths, so the rule for a root or a trailing separator lives in one place.
#include "platform/paths.h"

#include "platform/files.h"

namespace tessaly::platform {

std::string folderOf(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (isPathSeparator(path[i - 1])) {
      return std::string(path.substr(0, i));
    }
  }
  return std::string();
}

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || !isPathSeparator(path.back())) {
    path.push_back(pathSeparator());
  }
  path.append(name);
  return path;
}

}  // namespace tessaly::platform
