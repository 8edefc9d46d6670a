// SPDX-License-Identifier: GPL-3.0-or-later
// Where the loaded library that holds a given code address lies on disk: how a plug-in
// that a host program loads finds the programs installed beside it.
#pragma once

#include <optional>
#include <string>

namespace tessaly::platform {

// The full path of the shared library (or program) that holds `address`, with symbolic
// links resolved, or none when the OS cannot tell. Safe for concurrent use.
std::optional<std::string> modulePathOf(const void* address);

}  // namespace tessaly::platform
