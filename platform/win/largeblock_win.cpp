// SPDX-License-Identifier: GPL-3.0-or-later
// Large blocks from VirtualAlloc, committed at once (the system zero-fills them).
#include "platform/largeblock.h"

#include <windows.h>

#include <cstdint>

namespace tessaly::platform {

void* allocateLargeBlock(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  // VirtualAlloc aligns to 64 kB. Reserve one alignment more, then release the
  // reservation and commit at the aligned address inside it; another thread may take
  // that range in between, so try a few times.
  for (int attempt = 0; attempt < 8; ++attempt) {
    void* reserved = VirtualAlloc(nullptr, bytes + kLargeBlockAlignment, MEM_RESERVE, PAGE_NOACCESS);
    if (reserved == nullptr) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(reserved);
    const std::uintptr_t aligned = (start + kLargeBlockAlignment - 1) & ~(kLargeBlockAlignment - 1);
    VirtualFree(reserved, 0, MEM_RELEASE);
    void* block = VirtualAlloc(reinterpret_cast<void*>(aligned), bytes, MEM_RESERVE | MEM_COMMIT,
                               PAGE_READWRITE);
    if (block != nullptr) return block;
  }
  return nullptr;
}

void releaseLargeBlock(void* block, std::size_t /*bytes*/) {
  if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace tessaly::platform
