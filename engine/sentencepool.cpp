// SPDX-License-Identifier: GPL-3.0-or-later
// The sentence record pool: 2 MB blocks from platform/largeblock cut into equal slots,
// one free list per block, blocks found from a slot's address by masking, and in front
// of it a small cache of freed slots per thread.
#include "engine/sentencepool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "engine/blockdirectory.h"
#include "engine/records.h"
#include "platform/largeblock.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSALY_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TESSALY_POOL_ASAN 1
#endif
#if defined(TESSALY_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace tessaly {
namespace {

// One huge page per block: a block is its own alignment unit, so the block of a slot is
// its address with the low bits cleared.
constexpr std::size_t kBlockBytes = platform::kLargeBlockAlignment;
constexpr std::size_t kSlotAlignment = 64;  // a cache line; above alignof(SentenceRecord)
constexpr std::size_t kSlotBytes =
    (sizeof(SentenceRecord) + kSlotAlignment - 1) / kSlotAlignment * kSlotAlignment;
constexpr std::size_t kSlotsPerBlock = kBlockBytes / kSlotBytes;
static_assert(kSlotsPerBlock >= 2 && kSlotsPerBlock <= 65535, "slot index must fit 16 bits");

// Freed slots are poisoned for AddressSanitizer, so a record used after release is
// reported as in the global heap; the blocks are registered as LeakSanitizer roots, as
// the text buffers of live records are reachable only through them.
void markUsable(void* slot) {
#if defined(TESSALY_POOL_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(slot, kSlotBytes);
#else
  (void)slot;
#endif
}
void markUnusable(void* slot, std::size_t bytes) {
#if defined(TESSALY_POOL_ASAN)
  ASAN_POISON_MEMORY_REGION(slot, bytes);
#else
  (void)slot;
  (void)bytes;
#endif
}

struct Block {
  char* base = nullptr;
  std::size_t untouched = 0;        // slots [untouched, kSlotsPerBlock) never handed out
  std::vector<uint16_t> freeSlots;  // released slots, reused first (they are in memory)
  std::size_t live = 0;

  bool full() const { return freeSlots.empty() && untouched == kSlotsPerBlock; }
  void* take() {
    std::size_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      index = untouched++;
    }
    ++live;
    return base + index * kSlotBytes;
  }
  void give(void* slot) {
    freeSlots.push_back(static_cast<uint16_t>((static_cast<char*>(slot) - base) / kSlotBytes));
    --live;
  }
};

}  // namespace

// The freed slots a SentenceSlotCache keeps for its thread. They stay live in their
// blocks, so no block goes back to the system under them.
struct SlotCache {
  std::array<void*, kCachedSentenceSlots> slots{};
  std::atomic<std::size_t> count{0};  // written by the owning thread only
};

namespace {

class SentencePool {
 public:
  void* allocate() {
    std::lock_guard<std::mutex> lock(mutex_);
    Block* block = openBlock();
    if (block == nullptr) return nullptr;
    void* slot = block->take();
    markUsable(slot);
    if (block->full()) open_ = nullptr;
    return slot;
  }

  // Whether storage is a pool slot rather than storage of the global operator new.
  // Needs no lock; storage must be live.
  bool owns(const void* storage) const { return directory_.contains(blockAddress(storage)); }

  // Gives a pool slot back to its block.
  void release(void* storage) {
    std::lock_guard<std::mutex> lock(mutex_);
    give(storage);
  }

  // Registers a thread's cache, whose slots usage() then counts as free; false when no
  // memory is left for the entry.
  bool attach(SlotCache* cache) {
    std::lock_guard<std::mutex> lock(mutex_);
    try {
      caches_.push_back(cache);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  // Gives the slots of an ending thread's cache back and forgets the cache.
  void detach(SlotCache* cache) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t count = cache->count.exchange(0);
    for (std::size_t i = 0; i < count; ++i) give(cache->slots[i]);
    caches_.erase(std::remove(caches_.begin(), caches_.end(), cache), caches_.end());
  }

  SentencePoolUsage usage() {
    std::lock_guard<std::mutex> lock(mutex_);
    SentencePoolUsage result;
    result.blocks = blocks_.size();
    result.emptyBlocks = emptyBlocks_;
    result.slotsPerBlock = kSlotsPerBlock;
    for (const auto& entry : blocks_) result.liveSlots += entry.second->live;
    for (const SlotCache* cache : caches_) {
      result.liveSlots -= cache->count.load(std::memory_order_relaxed);
    }
    return result;
  }

 private:
  static std::uintptr_t blockAddress(const void* storage) {
    return reinterpret_cast<std::uintptr_t>(storage) & ~std::uintptr_t{kBlockBytes - 1};
  }

  // A block with a free slot: the last one used when it has room, else any other with
  // room (empty spares first count as such), else a new one.
  Block* openBlock() {
    if (open_ != nullptr && !open_->full()) return takeFromSpares(open_);
    for (auto& entry : blocks_) {
      if (!entry.second->full()) return open_ = takeFromSpares(entry.second.get());
    }
    void* memory = platform::allocateLargeBlock(kBlockBytes);
    if (memory == nullptr) return nullptr;
    auto block = std::make_unique<Block>();
    block->base = static_cast<char*>(memory);
    try {
      block->freeSlots.reserve(kSlotsPerBlock);  // give() must not allocate
      blocks_.emplace(reinterpret_cast<std::uintptr_t>(memory), nullptr);
    } catch (const std::bad_alloc&) {
      platform::releaseLargeBlock(memory, kBlockBytes);
      return nullptr;
    }
    if (!directory_.add(reinterpret_cast<std::uintptr_t>(memory))) {
      blocks_.erase(reinterpret_cast<std::uintptr_t>(memory));
      platform::releaseLargeBlock(memory, kBlockBytes);
      return nullptr;
    }
#if defined(TESSALY_POOL_ASAN)
    __lsan_register_root_region(memory, kBlockBytes);
#endif
    markUnusable(memory, kBlockBytes);
    Block* created = block.get();
    blocks_[reinterpret_cast<std::uintptr_t>(memory)] = std::move(block);
    return open_ = created;
  }

  // With the mutex held: storage, a pool slot, goes back to its block.
  void give(void* storage) {
    Block& block = *blocks_.at(blockAddress(storage));
    markUnusable(storage, kSlotBytes);
    block.give(storage);
    if (open_ == nullptr) open_ = &block;
    if (block.live == 0 && ++emptyBlocks_ > kSpareSentenceBlocks) {
      dropEmptyBlock(block);
    }
  }

  Block* takeFromSpares(Block* block) {
    if (block->live == 0) --emptyBlocks_;
    return block;
  }

  void dropEmptyBlock(Block& block) {
    --emptyBlocks_;
    if (open_ == &block) open_ = nullptr;
    void* memory = block.base;
#if defined(TESSALY_POOL_ASAN)
    // The shadow of unmapped memory must not stay poisoned for whoever maps it next.
    ASAN_UNPOISON_MEMORY_REGION(memory, kBlockBytes);
    __lsan_unregister_root_region(memory, kBlockBytes);
#endif
    directory_.remove(reinterpret_cast<std::uintptr_t>(memory));
    blocks_.erase(reinterpret_cast<std::uintptr_t>(memory));
    platform::releaseLargeBlock(memory, kBlockBytes);
  }

  std::mutex mutex_;
  std::unordered_map<std::uintptr_t, std::unique_ptr<Block>> blocks_;
  Block* open_ = nullptr;         // where the next slot is taken from, when it has room
  std::size_t emptyBlocks_ = 0;   // blocks with no live slot
  BlockDirectory directory_;
  std::vector<SlotCache*> caches_;  // of the threads that have one
};

// Never destroyed: records in static storage may be released after other statics are.
SentencePool& pool() {
  static SentencePool* instance = new SentencePool();
  return *instance;
}

// The cache of this thread's SentenceSlotCache, or null. A plain pointer: it needs no
// destruction at the thread's end, which not every platform runs reliably.
thread_local SlotCache* threadCache = nullptr;

}  // namespace

void* allocateSentenceStorage(std::size_t bytes) {
  if (bytes == sizeof(SentenceRecord)) {
    SlotCache* cache = threadCache;
    const std::size_t cached = cache != nullptr ? cache->count.load(std::memory_order_relaxed) : 0;
    if (cached > 0) {
      void* slot = cache->slots[cached - 1];
      cache->count.store(cached - 1, std::memory_order_relaxed);
      markUsable(slot);
      return slot;
    }
    if (void* slot = pool().allocate()) return slot;
  }
  return ::operator new(bytes);
}

void releaseSentenceStorage(void* storage) noexcept {
  if (storage == nullptr) return;
  SentencePool& sentences = pool();
  if (!sentences.owns(storage)) {
    ::operator delete(storage);
    return;
  }
  SlotCache* cache = threadCache;
  const std::size_t cached = cache != nullptr ? cache->count.load(std::memory_order_relaxed) : 0;
  if (cache != nullptr && cached < kCachedSentenceSlots) {
    markUnusable(storage, kSlotBytes);
    cache->slots[cached] = storage;
    cache->count.store(cached + 1, std::memory_order_relaxed);
    return;
  }
  sentences.release(storage);
}

SentenceSlotCache::SentenceSlotCache() {
  if (threadCache != nullptr) return;  // an outer cache of this thread serves
  auto* cache = new (std::nothrow) SlotCache();
  if (cache == nullptr) return;
  if (!pool().attach(cache)) {
    delete cache;
    return;
  }
  threadCache = cache;
  cache_ = cache;
}

SentenceSlotCache::~SentenceSlotCache() {
  if (cache_ == nullptr) return;
  threadCache = nullptr;
  pool().detach(cache_);
  delete cache_;
}

SentencePoolUsage sentencePoolUsage() { return pool().usage(); }

}  // namespace tessaly
