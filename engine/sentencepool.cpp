// The sentence record pool: 2 MB blocks from platform/largeblock cut into equal slots,
// one free list per block, blocks found from a slot's address by masking.
#include "engine/sentencepool.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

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

  // False when storage is not a pool slot (it came from the global operator new).
  bool release(void* storage) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = blocks_.find(blockAddress(storage));
    if (found == blocks_.end()) return false;
    Block& block = *found->second;
    markUnusable(storage, kSlotBytes);
    block.give(storage);
    if (open_ == nullptr) open_ = &block;
    if (block.live == 0 && ++emptyBlocks_ > kSpareSentenceBlocks) {
      dropEmptyBlock(block);
    }
    return true;
  }

  SentencePoolUsage usage() {
    std::lock_guard<std::mutex> lock(mutex_);
    SentencePoolUsage result;
    result.blocks = blocks_.size();
    result.slotsPerBlock = kSlotsPerBlock;
    for (const auto& entry : blocks_) result.liveSlots += entry.second->live;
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
#if defined(TESSALY_POOL_ASAN)
    __lsan_register_root_region(memory, kBlockBytes);
#endif
    markUnusable(memory, kBlockBytes);
    Block* created = block.get();
    blocks_[reinterpret_cast<std::uintptr_t>(memory)] = std::move(block);
    return open_ = created;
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
    blocks_.erase(reinterpret_cast<std::uintptr_t>(memory));
    platform::releaseLargeBlock(memory, kBlockBytes);
  }

  std::mutex mutex_;
  std::unordered_map<std::uintptr_t, std::unique_ptr<Block>> blocks_;
  Block* open_ = nullptr;         // where the next slot is taken from, when it has room
  std::size_t emptyBlocks_ = 0;   // blocks with no live slot
};

// Never destroyed: records in static storage may be released after other statics are.
SentencePool& pool() {
  static SentencePool* instance = new SentencePool();
  return *instance;
}

}  // namespace

void* allocateSentenceStorage(std::size_t bytes) {
  if (bytes == sizeof(SentenceRecord)) {
    if (void* slot = pool().allocate()) return slot;
  }
  return ::operator new(bytes);
}

void releaseSentenceStorage(void* storage) noexcept {
  if (storage == nullptr) return;
  if (!pool().release(storage)) ::operator delete(storage);
}

SentencePoolUsage sentencePoolUsage() { return pool().usage(); }

}  // namespace tessaly
