// SPDX-License-Identifier: GPL-3.0-or-later
// modulePathOf through the dynamic loader's address lookup, then realpath, so that a
// plug-in linked into the host's plug-in folder still finds its own install folder.
#include "platform/modulepath.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

namespace tessaly::platform {

std::optional<std::string> modulePathOf(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
    return std::nullopt;
  }
  char resolved[PATH_MAX];
  if (realpath(info.dli_fname, resolved) == nullptr) {
    return std::nullopt;
  }
  return std::string(resolved);
}

}  // namespace tessaly::platform
