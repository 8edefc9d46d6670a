// SPDX-License-Identifier: GPL-3.0-or-later
// The set of the sentence pool's block addresses, which any thread may ask without the
// pool's mutex whether storage lies in one of its blocks.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/largeblock.h"

namespace tessaly {

// The addresses of the pool's blocks, readable without the pool's mutex: storage being
// released is a pool slot exactly when its block is listed. An open-addressing table
// whose removed entries are marked, never emptied, so a reader's probe for a listed
// block never stops short. add and remove must not run concurrently with each other
// (the pool calls them under its mutex); contains may run on any thread at any time.
class BlockDirectory {
 public:
  // Lists block (a multiple of kLargeBlockAlignment, not listed yet). False when the
  // table has no room for it (the pool then makes no new block).
  bool add(std::uintptr_t block) {
    if (listed_ >= kMaxBlocks) return false;  // a half-empty table keeps probes short
    for (std::size_t i = start(block), step = 0; step < kEntries; ++step, i = next(i)) {
      const std::uintptr_t entry = entries_[i].load(std::memory_order_relaxed);
      if (entry == kEmpty || entry == kRemoved) {
        entries_[i].store(block, std::memory_order_release);
        ++listed_;
        return true;
      }
    }
    return false;
  }
  void remove(std::uintptr_t block) {
    for (std::size_t i = start(block), step = 0; step < kEntries; ++step, i = next(i)) {
      const std::uintptr_t entry = entries_[i].load(std::memory_order_relaxed);
      if (entry == kEmpty) return;
      if (entry == block) {
        entries_[i].store(kRemoved, std::memory_order_release);
        --listed_;
        return;
      }
    }
  }
  // Whether block is listed. Exact for a block that is not being added or removed
  // meanwhile (the block of a live slot never is).
  bool contains(std::uintptr_t block) const {
    for (std::size_t i = start(block), step = 0; step < kEntries; ++step, i = next(i)) {
      const std::uintptr_t entry = entries_[i].load(std::memory_order_acquire);
      if (entry == block) return true;
      if (entry == kEmpty) return false;
    }
    return false;
  }

 private:
  static constexpr std::size_t kEntries = 8192;

 public:
  static constexpr std::size_t kMaxBlocks = kEntries / 2;  // 8 GB of sentences

 private:
  static constexpr std::uintptr_t kEmpty = 0;
  static constexpr std::uintptr_t kRemoved = 1;  // no block starts at address 1
  static std::size_t start(std::uintptr_t block) {
    return static_cast<std::size_t>((block / platform::kLargeBlockAlignment) * 0x9E3779B97F4A7C15ull >> 51) %
           kEntries;
  }
  static std::size_t next(std::size_t i) { return (i + 1) % kEntries; }

  std::array<std::atomic<std::uintptr_t>, kEntries> entries_{};
  std::size_t listed_ = 0;  // under the pool's mutex
};

}  // namespace tessaly
