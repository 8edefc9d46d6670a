// SPDX-License-Identifier: GPL-3.0-or-later
// The install root of the command-line finder: the -t option, else the platform rule.
#pragma once

#include <optional>
#include <string>

namespace tessaly {

// `option` when given (trailing separators removed, "/" kept), else
// platform::installRoot(kKeyKinfold) (TESSALY_ROOT, else the parent of a "DeskLore"
// program folder); none when neither names one.
std::optional<std::string> resolveInstallRoot(const std::optional<std::string>& option);

}  // namespace tessaly
