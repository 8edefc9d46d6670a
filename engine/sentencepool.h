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

// Releases storage of allocateSentenceStorage; nullptr does nothing. A block whose
// slots are all free goes back to the system, except for a few kept for the next
// document (kSpareSentenceBlocks). Safe for concurrent use.
void releaseSentenceStorage(void* storage) noexcept;

// Empty blocks kept for reuse: index building fills and empties the pool once per
// document, and a kept block does not have to be faulted in again.
inline constexpr std::size_t kSpareSentenceBlocks = 8;

struct SentencePoolUsage {
  std::size_t blocks = 0;     // blocks held, empty spares included
  std::size_t liveSlots = 0;  // records currently stored in the pool
  std::size_t slotsPerBlock = 0;
};

// A snapshot of the pool, for tests and diagnostics.
SentencePoolUsage sentencePoolUsage();

}  // namespace tessaly
