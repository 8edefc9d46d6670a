// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the sentence pool's block directory: listed blocks are found while others
// come and go around them, and a full directory refuses more.
#include "engine/blockdirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace tessaly {
namespace {

// Distinct block addresses in a random order: consecutive blocks would spread over
// the table without a collision, and the probes past other entries would go untested.
std::vector<std::uintptr_t> makeBlocks(std::size_t count) {
  std::mt19937_64 random(20261216);
  std::set<std::uintptr_t> seen;
  std::vector<std::uintptr_t> blocks;
  while (blocks.size() < count) {
    const std::uintptr_t block = (random() % (std::uintptr_t{1} << 24) + 1) *
                                 platform::kLargeBlockAlignment;
    if (seen.insert(block).second) blocks.push_back(block);
  }
  return blocks;
}

TEST(BlockDirectory, ListedBlocksStayFoundWhileOthersAreRemovedAndAdded) {
  auto directory = std::make_unique<BlockDirectory>();
  const std::size_t count = BlockDirectory::kMaxBlocks;
  const std::vector<std::uintptr_t> blocks = makeBlocks(count + count / 2);
  auto blockAt = [&](std::size_t n) { return blocks[n]; };
  // A full directory: many probes run past other blocks' entries.
  for (std::size_t n = 0; n < count; ++n) ASSERT_TRUE(directory->add(blockAt(n))) << n;
  EXPECT_FALSE(directory->add(blockAt(count)));
  // Removing every other block must not cut the probe to a block listed after it.
  for (std::size_t n = 0; n < count; n += 2) directory->remove(blockAt(n));
  for (std::size_t n = 0; n < count; ++n) {
    ASSERT_EQ(directory->contains(blockAt(n)), n % 2 == 1) << n;
  }
  EXPECT_FALSE(directory->contains(blockAt(count)));
  // Freed entries are taken again, and new blocks are found beside the old ones.
  for (std::size_t n = count; n < count + count / 2; ++n) {
    ASSERT_TRUE(directory->add(blockAt(n))) << n;
  }
  for (std::size_t n = 1; n < count; n += 2) ASSERT_TRUE(directory->contains(blockAt(n))) << n;
  for (std::size_t n = count; n < count + count / 2; ++n) {
    ASSERT_TRUE(directory->contains(blockAt(n))) << n;
  }
  EXPECT_FALSE(directory->contains(blockAt(0)));
}

}  // namespace
}  // namespace tessaly
