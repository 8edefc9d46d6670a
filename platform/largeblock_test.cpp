// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of large blocks: alignment, zero fill, every byte writable, refusal of size 0.
#include "platform/largeblock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace tessaly::platform {
namespace {

TEST(LargeBlock, AlignedZeroFilledAndWritableToItsEnd) {
  // One block exactly a huge page and one that is not a multiple of it.
  for (std::size_t bytes : {kLargeBlockAlignment, 3 * kLargeBlockAlignment + 4096 + 17}) {
    auto* block = static_cast<unsigned char*>(allocateLargeBlock(bytes));
    ASSERT_NE(block, nullptr) << bytes;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kLargeBlockAlignment, 0u);
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < bytes; ++i) nonZero += block[i] != 0;
    EXPECT_EQ(nonZero, 0u) << bytes;
    std::memset(block, 0xA5, bytes);
    EXPECT_EQ(block[bytes - 1], 0xA5);
    releaseLargeBlock(block, bytes);
  }
}

TEST(LargeBlock, SizeZeroGivesNothingAndNullReleasesNothing) {
  EXPECT_EQ(allocateLargeBlock(0), nullptr);
  releaseLargeBlock(nullptr, 0);
  releaseLargeBlock(nullptr, kLargeBlockAlignment);
}

TEST(LargeBlock, BlocksAreDisjointAndIndependent) {
  void* first = allocateLargeBlock(kLargeBlockAlignment);
  void* second = allocateLargeBlock(kLargeBlockAlignment);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const auto a = reinterpret_cast<std::uintptr_t>(first);
  const auto b = reinterpret_cast<std::uintptr_t>(second);
  EXPECT_TRUE(a + kLargeBlockAlignment <= b || b + kLargeBlockAlignment <= a);
  std::memset(first, 1, kLargeBlockAlignment);
  releaseLargeBlock(first, kLargeBlockAlignment);
  // Releasing one block leaves the other usable and still zero.
  EXPECT_EQ(static_cast<unsigned char*>(second)[kLargeBlockAlignment - 1], 0);
  std::memset(second, 2, kLargeBlockAlignment);
  releaseLargeBlock(second, kLargeBlockAlignment);
}

}  // namespace
}  // namespace tessaly::platform
