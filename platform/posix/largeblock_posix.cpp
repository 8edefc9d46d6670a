// SPDX-License-Identifier: GPL-3.0-or-later
// Large blocks as anonymous mappings, advised to use transparent huge pages.
#include "platform/largeblock.h"

#include <sys/mman.h>

#include <cstdint>

namespace tessaly::platform {

void* allocateLargeBlock(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  // mmap aligns to pages only: map one alignment more and trim both ends so the block
  // starts on a huge-page boundary.
  const std::size_t mapped = bytes + kLargeBlockAlignment;
  void* region = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(region);
  const std::uintptr_t aligned = (start + kLargeBlockAlignment - 1) & ~(kLargeBlockAlignment - 1);
  const std::size_t head = aligned - start;
  const std::size_t tail = mapped - head - bytes;
  if (head > 0) munmap(region, head);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  void* block = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
  // Only advice: where huge pages are off the block still works with normal pages. With
  // them, a 13 kB sentence vector no longer costs three or four page faults.
  madvise(block, bytes, MADV_HUGEPAGE);
#endif
  return block;
}

void releaseLargeBlock(void* block, std::size_t bytes) {
  if (block != nullptr) munmap(block, bytes);
}

}  // namespace tessaly::platform
