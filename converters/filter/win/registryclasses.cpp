// SPDX-License-Identifier: GPL-3.0-or-later
// HKEY_CLASSES_ROOT reads for the filter lookup.
#include "converters/filter/win/registryclasses.h"

#include <windows.h>

#include <vector>

namespace tessaly {

bool SystemClassesRegistry::keyExists(const std::string& keyPath) const {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

std::optional<std::string> SystemClassesRegistry::defaultValue(const std::string& keyPath) const {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD type = 0;
  DWORD bytes = 0;
  std::optional<std::string> result;
  if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // One byte more than reported: a stored string need not end in a zero.
    std::vector<char> data(bytes + 1, '\0');
    DWORD size = bytes;
    if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
            ERROR_SUCCESS &&
        size <= bytes) {
      result = std::string(data.data());  // up to the first zero
    }
  }
  RegCloseKey(key);
  return result;
}

}  // namespace tessaly
