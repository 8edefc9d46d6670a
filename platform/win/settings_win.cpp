// SPDX-License-Identifier: GPL-3.0-or-later
// Install root on Windows: the string value "Path" of the product key below
// HKEY_LOCAL_MACHINE, as the installer writes it.
#include "platform/settings.h"

#include <windows.h>

namespace tessaly::platform {

std::optional<std::string> installRoot(const std::string& productKey) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, productKey.c_str(), 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  char buffer[2048] = {};
  DWORD type = 0;
  DWORD size = sizeof buffer - 1;  // keeps room for a terminator the value may lack
  LONG result =
      RegQueryValueExA(key, "Path", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  std::string root(buffer);
  while (root.size() > 3 && (root.back() == '\\' || root.back() == '/')) {
    root.pop_back();  // "C:\" keeps its separator, as a drive's root folder needs it
  }
  if (root.empty()) {
    return std::nullopt;
  }
  return root;
}

}  // namespace tessaly::platform
