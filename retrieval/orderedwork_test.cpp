// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the in-order work spread: results are consumed in list order whatever the
// number of threads, the window bounds what waits, and a stop or a failure ends the work.
#include "retrieval/orderedwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tessaly {
namespace {

// Items take uneven times, so later items often finish before earlier ones.
void unevenPause(std::size_t item) {
  std::this_thread::sleep_for(std::chrono::microseconds((item * 7919) % 5 * 200));
}

TEST(ForEachInOrder, ConsumesEveryItemInOrderWithinTheWindow) {
  struct Case {
    unsigned workers;
    std::size_t window;
  };
  const Case cases[] = {{1, 1}, {2, 4}, {3, 3}, {4, 1}, {8, 16}};
  for (const Case& c : cases) {
    const std::size_t count = 200;
    std::atomic<int> waiting{0};  // produced, not yet consumed
    std::atomic<int> mostWaiting{0};
    std::vector<std::size_t> seen;
    const std::size_t consumed = forEachInOrder<std::size_t>(
        count, c.workers, c.window,
        [&](std::size_t i) {
          unevenPause(i);
          const int now = ++waiting;
          int most = mostWaiting.load();
          while (now > most && !mostWaiting.compare_exchange_weak(most, now)) {
          }
          return i * i;
        },
        [&](std::size_t i, std::size_t result) {
          EXPECT_EQ(result, i * i);
          seen.push_back(i);
          --waiting;
          return true;
        });
    EXPECT_EQ(consumed, count) << c.workers << " workers";
    ASSERT_EQ(seen.size(), count) << c.workers << " workers";
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(seen[i], i) << c.workers << " workers";
    const std::size_t bound = c.window < c.workers ? c.workers : c.window;
    EXPECT_LE(static_cast<std::size_t>(mostWaiting.load()), bound) << c.workers << " workers";
  }
}

// Counts the scopes alive on its thread and in all.
thread_local int scopesOnThisThread = 0;
std::atomic<int> scopesAlive{0};
struct CountingScope {
  CountingScope() {
    ++scopesOnThisThread;
    ++scopesAlive;
  }
  ~CountingScope() {
    --scopesOnThisThread;
    --scopesAlive;
  }
};

TEST(ForEachInOrder, EveryWorkingThreadHoldsOneScopeWhileItWorks) {
  for (unsigned workers : {1u, 2u, 4u}) {
    SCOPED_TRACE(workers);
    std::atomic<int> outsideAScope{0};
    const auto inScope = [&] {
      if (scopesOnThisThread != 1) ++outsideAScope;
    };
    forEachInOrder<std::size_t, CountingScope>(
        100, workers, 4,
        [&](std::size_t i) {
          unevenPause(i);
          inScope();
          return i;
        },
        [&](std::size_t, std::size_t) {
          inScope();
          return true;
        });
    EXPECT_EQ(outsideAScope.load(), 0);
    EXPECT_EQ(scopesAlive.load(), 0);  // all ended with the work
  }
}

TEST(ForEachInOrder, AConsumerThatSaysStopEndsTheWorkAtThatItem) {
  for (unsigned workers : {1u, 2u, 4u}) {
    std::atomic<std::size_t> produced{0};
    std::vector<std::size_t> seen;
    const std::size_t consumed = forEachInOrder<int>(
        1000, workers, 4,
        [&](std::size_t i) {
          unevenPause(i);
          ++produced;
          return 0;
        },
        [&](std::size_t i, int) {
          seen.push_back(i);
          return i < 9;
        });
    EXPECT_EQ(consumed, 10u) << workers << " workers";
    ASSERT_EQ(seen.size(), 10u) << workers << " workers";
    EXPECT_EQ(seen.back(), 9u);
    // Nothing past the window behind the stopping item was started.
    EXPECT_LE(produced.load(), 10u + 4u) << workers << " workers";
  }
}

TEST(ForEachInOrder, AFailureIsRethrownAfterTheItemsBeforeIt) {
  struct Case {
    const char* what;
    bool inProduce;
  };
  for (const Case c : {Case{"produce throws", true}, Case{"consume throws", false}}) {
    for (unsigned workers : {1u, 2u, 4u}) {
      std::vector<std::size_t> seen;
      auto run = [&] {
        forEachInOrder<int>(
            100, workers, 8,
            [&](std::size_t i) {
              unevenPause(i);
              if (c.inProduce && i == 30) throw std::runtime_error("item 30");
              return 0;
            },
            [&](std::size_t i, int) {
              if (!c.inProduce && i == 30) throw std::runtime_error("item 30");
              seen.push_back(i);
              return true;
            });
      };
      EXPECT_THROW(run(), std::runtime_error) << c.what << ", " << workers << " workers";
      // Only items before the failing one, in order, and none after it.
      ASSERT_LE(seen.size(), 30u) << c.what << ", " << workers << " workers";
      for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i);
    }
  }
}

}  // namespace
}  // namespace tessaly
