// SPDX-License-Identifier: GPL-3.0-or-later
// The class registry as the filter lookup reads it: HKEY_CLASSES_ROOT of this process.
#pragma once

#include "converters/filter/filterlookup.h"

namespace tessaly {

// Reads HKEY_CLASSES_ROOT (the machine's and the user's classes merged by the system).
// Safe for concurrent use.
class SystemClassesRegistry : public ClassesRegistry {
 public:
  bool keyExists(const std::string& keyPath) const override;
  std::optional<std::string> defaultValue(const std::string& keyPath) const override;
};

}  // namespace tessaly
