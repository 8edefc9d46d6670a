// SPDX-License-Identifier: GPL-3.0-or-later
// Resolving the install root from the command line or the platform's settings.
#include "dbservices/installroot.h"

#include "platform/files.h"
#include "platform/settings.h"

namespace tessaly {

std::optional<std::string> resolveInstallRoot(const std::optional<std::string>& option) {
  if (option && !option->empty()) {
    std::string root = *option;
    while (root.size() > 1 && platform::isPathSeparator(root.back())) {
      root.pop_back();
    }
    return root;
  }
  return platform::installRoot(platform::kKeyKinfold);
}

}  // namespace tessaly
