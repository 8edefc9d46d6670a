// SPDX-License-Identifier: GPL-3.0-or-later
// Install root on POSIX systems: TESSALY_ROOT, else the parent of a "DeskLore" program
// folder. There is no registry; every product key resolves the same way.
#include "platform/settings.h"

#include <cstdlib>

#include "platform/process.h"

namespace tessaly::platform {

std::optional<std::string> installRoot(const std::string& /*productKey*/) {
  if (const char* fromEnvironment = std::getenv("TESSALY_ROOT");
      fromEnvironment != nullptr && *fromEnvironment != '\0') {
    std::string root(fromEnvironment);
    while (root.size() > 1 && root.back() == '/') {
      root.pop_back();
    }
    return root;
  }
  std::optional<std::string> self = ownExecutablePath();
  if (!self) {
    return std::nullopt;
  }
  std::string::size_type slash = self->rfind('/');
  if (slash == std::string::npos) {
    return std::nullopt;
  }
  std::string folder = self->substr(0, slash);  // the program folder
  std::string::size_type parentSlash = folder.rfind('/');
  std::string folderName =
      parentSlash == std::string::npos ? folder : folder.substr(parentSlash + 1);
  if (folderName != "DeskLore") {
    return std::nullopt;
  }
  if (parentSlash == 0) {
    return std::string("/");
  }
  return folder.substr(0, parentSlash);
}

}  // namespace tessaly::platform
