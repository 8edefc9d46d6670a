// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-wise comparison ignoring letter case through the C library's tolower, used by
// the readers, the extension table and the summarizer's option parser.
#pragma once

#include <cstddef>

namespace tessaly {

// 0 when equal after lowering both sides byte by byte; otherwise negative or positive
// like strcmp on the lowered bytes.
short compareIgnoreCase(const char* a, const char* b);

// The same over at most n bytes; a matching zero byte ends the comparison as equal.
short compareIgnoreCaseN(const char* a, const char* b, std::size_t n);

}  // namespace tessaly
