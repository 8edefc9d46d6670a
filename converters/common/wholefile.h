// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a document file into memory whole, for converters whose containers (zip
// archives) are read from memory.
#pragma once

#include <cstdint>
#include <string>

#include "converters/common/conversion.h"

namespace tessaly {

// Replaces out with the bytes of the file at path. Unreadable, with a message naming
// the cause ("cannot open: No such file or directory", "larger than 1024 MiB"), when the
// file cannot be read or holds more than maxBytes; out is empty then.
ConversionOutcome readWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& out);

}  // namespace tessaly
