// SPDX-License-Identifier: GPL-3.0-or-later
// The install root, which the installer records as the "Path" value of the product's
// settings key on Windows.
#pragma once

#include <optional>
#include <string>

namespace tessaly::platform {

// Product keys below "Software\Tessaly" whose "Path" value names the install root.
inline constexpr const char* kKeyKinfold = "Software\\Tessaly\\Kinfold";
inline constexpr const char* kKeyPreview = "Software\\Tessaly\\Preview";
inline constexpr const char* kKeyGlimpse = "Software\\Tessaly\\Glimpse";

// The install root recorded for productKey, without a trailing separator, or none.
// Here every key resolves through one rule: the environment variable TESSALY_ROOT when
// set and not empty, else the parent of the running program's folder when that folder
// is named "DeskLore", else none.
std::optional<std::string> installRoot(const std::string& productKey);

}  // namespace tessaly::platform
