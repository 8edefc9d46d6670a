// SPDX-License-Identifier: GPL-3.0-or-later
// Storage of sentence records: fixed-size slots in large huge-page blocks, so the
// thousands of 13 kB records of a long document cost a few page faults, not four each.
#pragma once

#include <cstddef>

namespace tessaly {

// Storage for one SentenceRecord (bytes == sizeof(SentenceRecord)) from the pool; other
// sizes, and every request when the system gives no large block, come from the global
// operator new. Aligned for any SentenceRecord member. Throws std::bad_alloc when no
// memory is left. Safe for concurrent use.
void* allocateSentenceStorage(std::size_t bytes);

// Releases storage of allocateSentenceStorage, on any thread; nullptr does nothing. On a
// thread with a SentenceSlotCache a pool slot is kept in that cache, up to
// kCachedSentenceSlots, for the thread's next records; otherwise it goes back to its
// block. A block whose slots are all free goes back to the system, except for a few
// kept for the next document (kSpareSentenceBlocks). Safe for concurrent use.
void releaseSentenceStorage(void* storage) noexcept;

// Freed slots a thread's cache keeps (3.3 MB): enough for the sentences of a typical
// document.
inline constexpr std::size_t kCachedSentenceSlots = 256;

struct SlotCache;

// While it lives, the slots its thread frees are kept for that thread's own next
// records, taken and given back without the pool's lock. For threads that make records
// by the thousand beside other such threads (the workers of an index build): each then
// reuses the slots its own core last wrote, instead of waiting for the lock at every
// sentence and taking slots whose 13 kB sit in another core's cache. Its destruction
// gives the kept slots back. Create and destroy it on the same thread; a second one on
// a thread that has one does nothing.
class SentenceSlotCache {
 public:
  SentenceSlotCache();
  ~SentenceSlotCache();
  SentenceSlotCache(const SentenceSlotCache&) = delete;
  SentenceSlotCache& operator=(const SentenceSlotCache&) = delete;

 private:
  SlotCache* cache_ = nullptr;  // null when another cache serves, or no memory was left
};

// Empty blocks kept for reuse: index building fills and empties the pool once per
// document, and a kept block does not have to be faulted in again.
inline constexpr std::size_t kSpareSentenceBlocks = 8;

struct SentencePoolUsage {
  std::size_t blocks = 0;     // blocks held, empty spares and those of cached slots included
  std::size_t emptyBlocks = 0;  // blocks held with no live slot (cached slots are live)
  std::size_t liveSlots = 0;  // records currently stored in the pool (cached slots are free)
  std::size_t slotsPerBlock = 0;
};

// A snapshot of the pool, for tests and diagnostics.
SentencePoolUsage sentencePoolUsage();

}  // namespace tessaly
