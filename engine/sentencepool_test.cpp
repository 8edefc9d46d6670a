// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the sentence record pool: zeroed and separate records, reuse, return of empty
// blocks, concurrent use and (under AddressSanitizer) detection of use after release.
#include "engine/sentencepool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/records.h"

namespace tessaly {
namespace {

std::vector<std::unique_ptr<SentenceRecord>> makeRecords(std::size_t count) {
  std::vector<std::unique_ptr<SentenceRecord>> records;
  for (std::size_t i = 0; i < count; ++i) records.push_back(std::make_unique<SentenceRecord>());
  return records;
}

void fill(SentenceRecord& record, int32_t value) {
  record.vector.fill(value);
  record.score = value;
  record.text.assign(100, static_cast<char>('a' + value % 26));  // a heap-held text
}

bool holds(const SentenceRecord& record, int32_t value) {
  return record.score == value &&
         std::all_of(record.vector.begin(), record.vector.end(),
                     [value](int32_t weight) { return weight == value; }) &&
         record.text == std::string(100, static_cast<char>('a' + value % 26));
}

TEST(SentencePool, RecordsSpanningSeveralBlocksAreSeparateAndAligned) {
  const std::size_t perBlock = sentencePoolUsage().slotsPerBlock;
  ASSERT_GT(perBlock, 0u);
  auto records = makeRecords(perBlock * 3 + 7);
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(records[i].get()) % alignof(SentenceRecord), 0u);
    fill(*records[i], static_cast<int32_t>(i + 1));
  }
  // Overlapping slots would let a later record overwrite an earlier one.
  for (std::size_t i = 0; i < records.size(); ++i) {
    ASSERT_TRUE(holds(*records[i], static_cast<int32_t>(i + 1))) << "record " << i;
  }
}

TEST(SentencePool, ReusedSlotsStartZeroFilled) {
  SentenceSlotCache cache;  // the slots come back through it
  auto first = makeRecords(50);
  for (auto& record : first) fill(*record, 77);
  first.clear();
  // The freed slots are taken again first; the records must still start as zero-filled.
  auto second = makeRecords(50);
  for (const auto& record : second) {
    EXPECT_TRUE(record->text.empty());
    EXPECT_TRUE(std::all_of(record->vector.begin(), record->vector.end(),
                            [](int32_t weight) { return weight == 0; }));
    EXPECT_EQ(record->score, 0);
    EXPECT_EQ(record->next, nullptr);
  }
}

TEST(SentencePool, EmptyBlocksGoBackBeyondTheSpares) {
  const SentencePoolUsage before = sentencePoolUsage();
  const std::size_t blocksNeeded = kSpareSentenceBlocks + 4;
  {
    SentenceSlotCache cache;
    auto records = makeRecords(before.slotsPerBlock * blocksNeeded);
    const SentencePoolUsage full = sentencePoolUsage();
    EXPECT_EQ(full.liveSlots, before.liveSlots + records.size());
    EXPECT_GE(full.blocks, blocksNeeded);
    records.clear();
    // The cache keeps some freed slots for this thread; they count as free.
    EXPECT_EQ(sentencePoolUsage().liveSlots, before.liveSlots);
  }  // the cache's end gives them back
  const SentencePoolUsage after = sentencePoolUsage();
  EXPECT_EQ(after.liveSlots, before.liveSlots);
  // Blocks in use are those of before (other threads' caches may hold slots of them);
  // of the empty ones only the spares are kept.
  EXPECT_LE(after.blocks - after.emptyBlocks, before.blocks - before.emptyBlocks);
  EXPECT_LE(after.emptyBlocks, kSpareSentenceBlocks);
}

TEST(SentencePool, RecordsReleasedOnAnotherThreadAreReusedIntact) {
  const SentencePoolUsage before = sentencePoolUsage();
  SentenceSlotCache cache;
  std::vector<std::unique_ptr<SentenceRecord>> records;
  // Made on one thread, released on this one (as an index build's appending thread
  // releases what a worker made), more than one thread's cache holds.
  std::thread([&] {
    records = makeRecords(kCachedSentenceSlots + 40);
    for (std::size_t i = 0; i < records.size(); ++i) fill(*records[i], static_cast<int32_t>(i));
  }).join();
  for (std::size_t i = 0; i < records.size(); ++i) {
    ASSERT_TRUE(holds(*records[i], static_cast<int32_t>(i))) << "record " << i;
  }
  records.clear();
  EXPECT_EQ(sentencePoolUsage().liveSlots, before.liveSlots);
  // The slots this thread now keeps are handed out once each.
  auto again = makeRecords(kCachedSentenceSlots + 40);
  for (std::size_t i = 0; i < again.size(); ++i) fill(*again[i], static_cast<int32_t>(i + 7));
  for (std::size_t i = 0; i < again.size(); ++i) {
    ASSERT_TRUE(holds(*again[i], static_cast<int32_t>(i + 7))) << "record " << i;
  }
  EXPECT_EQ(sentencePoolUsage().liveSlots, before.liveSlots + again.size());
}

TEST(SentencePool, StorageOfOtherSizesComesFromTheHeapAndGoesBackThere) {
  const SentencePoolUsage before = sentencePoolUsage();
  // Under AddressSanitizer, heap storage kept as a pool slot would be reported.
  void* other = allocateSentenceStorage(64);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(sentencePoolUsage().liveSlots, before.liveSlots);
  releaseSentenceStorage(other);
  releaseSentenceStorage(nullptr);
  auto record = std::make_unique<SentenceRecord>();
  fill(*record, 5);
  EXPECT_TRUE(holds(*record, 5));
}

TEST(SentencePool, ADocumentChainOfManySentencesIsReleasedWhole) {
  const SentencePoolUsage before = sentencePoolUsage();
  {
    DocumentRecord document("long.txt");
    SentenceRecord* tail = nullptr;
    for (int i = 0; i < 2000; ++i) {
      auto sentence = std::make_unique<SentenceRecord>();
      SentenceRecord* raw = sentence.get();
      if (tail == nullptr) {
        document.firstSentence = std::move(sentence);
      } else {
        tail->next = std::move(sentence);
      }
      tail = raw;
    }
    EXPECT_EQ(sentencePoolUsage().liveSlots, before.liveSlots + 2000);
  }
  EXPECT_EQ(sentencePoolUsage().liveSlots, before.liveSlots);
}

TEST(SentencePool, ConcurrentThreadsKeepTheirRecordsIntact) {
  constexpr int kThreads = 4;
  std::vector<std::thread> threads;
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      // Threads with and without a cache of their own, side by side.
      std::optional<SentenceSlotCache> cache;
      if (t % 2 == 0) cache.emplace();
      for (int round = 0; round < 20; ++round) {
        auto records = makeRecords(40 + 13 * t);
        const int32_t value = t * 1000 + round;
        for (auto& record : records) fill(*record, value);
        for (auto& record : records) {
          if (!holds(*record, value)) ++failures[t];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

#if defined(__SANITIZE_ADDRESS__)
TEST(SentencePoolDeathTest, UseAfterReleaseIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto record = std::make_unique<SentenceRecord>();
        volatile int32_t* weight = &record->vector[100];
        record.reset();
        *weight = 1;
      },
      "use-after-poison");
}
#endif

}  // namespace
}  // namespace tessaly
