// SPDX-License-Identifier: GPL-3.0-or-later
// Large zero-filled memory blocks for working sets of many megabytes (the sentence
// vectors of a long document), backed by huge pages where the system offers them.
#pragma once

#include <cstddef>

namespace tessaly::platform {

// Alignment of every block: the huge-page size of x86-64 and AArch64 systems, so the
// system can back whole blocks with huge pages and fault them in a few steps.
inline constexpr std::size_t kLargeBlockAlignment = std::size_t{2} * 1024 * 1024;

// A zero-filled, read-write block of bytes bytes aligned to kLargeBlockAlignment, or
// nullptr when the system refuses (or bytes is 0). Release with releaseLargeBlock and
// the same size. Safe for concurrent use.
void* allocateLargeBlock(std::size_t bytes);

// Returns a block of allocateLargeBlock to the system. nullptr does nothing.
void releaseLargeBlock(void* block, std::size_t bytes);

}  // namespace tessaly::platform
