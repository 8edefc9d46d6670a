// SPDX-License-Identifier: GPL-3.0-or-later
// The language profile an index build subtracts from every record: the build and the
// reuse of old records must agree on it, so both load it here.
#pragma once

#include <memory>
#include <string>

#include "engine/profile.h"

namespace tessaly {

// The primary language profile a build with programFolder uses: "tessaly.de" there,
// else the built-in one. Never null.
std::unique_ptr<LanguageProfile> loadIndexProfile(const std::string& programFolder);

}  // namespace tessaly
