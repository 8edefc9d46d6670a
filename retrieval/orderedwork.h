// Work on a list spread over threads with the results taken in list order: the index
// build extracts documents on every core and still appends its records one by one.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tessaly {

// The number of threads a build uses when the caller names none: one per core the
// system reports, at least one.
inline unsigned defaultWorkerCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores;
}

// Calls produce(i) for i = 0..count-1 on up to `workers` threads and consume(i, result)
// on the calling thread, strictly in the order 0, 1, 2, ...; consume returning false
// stops the work: no later item is consumed and items not yet started are never
// produced. At most `window` items (at least `workers`) are produced but not yet
// consumed at any time, which bounds the memory the results hold. With one worker
// everything runs on the calling thread, produce(i) right before consume(i).
// An exception thrown by produce or consume stops the work and is rethrown here after
// every thread has ended. Returns the number of items consumed.
template <typename Result, typename Produce, typename Consume>
std::size_t forEachInOrder(std::size_t count, unsigned workers, std::size_t window,
                           Produce produce, Consume consume) {
  if (workers <= 1 || count <= 1) {
    std::size_t consumed = 0;
    for (std::size_t i = 0; i < count; ++i) {
      Result result = produce(i);
      ++consumed;
      if (!consume(i, std::move(result))) break;
    }
    return consumed;
  }
  if (window < workers) window = workers;

  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<Result>> slots;  // item i waits in slots[i % window]
    std::size_t next = 0;                      // the next item to hand to a worker
    std::size_t consumed = 0;                  // items taken by the calling thread
    bool stop = false;
    std::exception_ptr failure;
  } shared;
  shared.slots.resize(window);

  auto work = [&] {
    for (;;) {
      std::size_t item;
      {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.changed.wait(lock, [&] {
          return shared.stop || shared.next >= count || shared.next < shared.consumed + window;
        });
        if (shared.stop || shared.next >= count) return;
        item = shared.next++;
      }
      std::optional<Result> result;
      try {
        result.emplace(produce(item));
      } catch (...) {
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (!shared.failure) shared.failure = std::current_exception();
        shared.stop = true;
        shared.changed.notify_all();
        return;
      }
      std::lock_guard<std::mutex> lock(shared.mutex);
      shared.slots[item % window] = std::move(result);
      shared.changed.notify_all();
    }
  };

  std::vector<std::thread> threads;
  const std::size_t started = workers < count ? workers : count;
  threads.reserve(started);
  for (std::size_t t = 0; t < started; ++t) threads.emplace_back(work);

  std::size_t consumed = 0;
  try {
    for (std::size_t i = 0; i < count; ++i) {
      std::optional<Result> result;
      {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.changed.wait(lock, [&] { return shared.stop || shared.slots[i % window]; });
        if (!shared.slots[i % window]) break;  // a worker failed before item i was ready
        result.swap(shared.slots[i % window]);
      }
      ++consumed;
      const bool goOn = consume(i, std::move(*result));
      std::lock_guard<std::mutex> lock(shared.mutex);
      shared.consumed = i + 1;
      if (!goOn) shared.stop = true;
      shared.changed.notify_all();
      if (!goOn) break;
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (!shared.failure) shared.failure = std::current_exception();
    shared.stop = true;
    shared.changed.notify_all();
  }
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.stop = true;
    shared.changed.notify_all();
  }
  for (std::thread& thread : threads) thread.join();
  if (shared.failure) std::rethrow_exception(shared.failure);
  return consumed;
}

}  // namespace tessaly
