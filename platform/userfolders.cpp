// SPDX-License-Identifier: GPL-3.0-or-later
// The XDG base-directory rule, shared by every platform so it can be tested anywhere.
#include "platform/userfolders.h"

namespace tessaly::platform {
namespace {

// The variable's value when it is set to an absolute path; the rule ignores others.
std::optional<std::string> absoluteValue(const EnvironmentLookup& environment, const char* name) {
  std::optional<std::string> value = environment(name);
  if (!value || value->empty() || value->front() != '/') {
    return std::nullopt;
  }
  while (value->size() > 1 && value->back() == '/') {
    value->pop_back();
  }
  return value;
}

}  // namespace

UserFolders xdgUserFolders(const EnvironmentLookup& environment) {
  const std::optional<std::string> home = absoluteValue(environment, "HOME");
  // "/" as HOME must not give "//.cache".
  const std::string homePrefix = home ? (*home == "/" ? std::string() : *home) : std::string();
  UserFolders folders;
  if (std::optional<std::string> data = absoluteValue(environment, "XDG_DATA_HOME")) {
    folders.dataHome = *data;
  } else if (home) {
    folders.dataHome = homePrefix + "/.local/share";
  }
  if (std::optional<std::string> cache = absoluteValue(environment, "XDG_CACHE_HOME")) {
    folders.cacheHome = *cache;
  } else if (home) {
    folders.cacheHome = homePrefix + "/.cache";
  }
  folders.runtimeDir = absoluteValue(environment, "XDG_RUNTIME_DIR").value_or(std::string());
  return folders;
}

}  // namespace tessaly::platform
