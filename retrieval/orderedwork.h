// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <variant>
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
// consumed at any time, which bounds the memory the results hold. The calling thread is
// one of the workers: while the next item to consume is not ready it produces one
// itself, so `workers` threads share the cores and none waits on another's time slice.
// With one worker everything runs on the calling thread, produce(i) right before
// consume(i). An exception thrown by produce or consume stops the work and is rethrown
// here after every thread has ended. Returns the number of items consumed. Every thread
// that works on the list, the calling one included, holds a default-constructed
// ThreadScope while it does (an index build keeps its sentence slot cache there).
template <typename Result, typename ThreadScope = std::monostate, typename Produce,
          typename Consume>
std::size_t forEachInOrder(std::size_t count, unsigned workers, std::size_t window,
                           Produce produce, Consume consume) {
  if (workers <= 1 || count <= 1) {
    [[maybe_unused]] ThreadScope scope;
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
    std::condition_variable ready;  // the calling thread: the item it waits for is there
    std::condition_variable room;   // worker threads: an item may be started
    std::vector<std::optional<Result>> slots;  // item i waits in slots[i % window]
    std::size_t next = 0;                      // the next item to start
    std::size_t consumed = 0;                  // items taken by the calling thread
    bool stop = false;
    std::exception_ptr failure;

    std::size_t count = 0;
    std::size_t window = 0;
    // With the mutex held: whether another item may be started.
    bool mayStart() const { return next < count && next < consumed + window; }
    void fail(std::exception_ptr error) {
      if (!failure) failure = error;
      stop = true;
      ready.notify_all();
      room.notify_all();
    }
  } shared;
  shared.count = count;
  shared.window = window;
  shared.slots.resize(window);

  // Produces item outside the lock and stores it; false when producing failed.
  auto produceInto = [&](std::unique_lock<std::mutex>& lock, std::size_t item) {
    lock.unlock();
    std::optional<Result> result;
    std::exception_ptr error;
    try {
      result.emplace(produce(item));
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error) {
      shared.fail(error);
      return false;
    }
    shared.slots[item % window] = std::move(result);
    // Only the item the calling thread waits for wakes it.
    if (item == shared.consumed) shared.ready.notify_one();
    return true;
  };

  auto work = [&] {
    [[maybe_unused]] ThreadScope scope;
    std::unique_lock<std::mutex> lock(shared.mutex);
    for (;;) {
      shared.room.wait(lock,
                       [&] { return shared.stop || shared.next >= count || shared.mayStart(); });
      if (shared.stop || shared.next >= count) return;
      if (!produceInto(lock, shared.next++)) return;
    }
  };

  std::vector<std::thread> threads;
  const std::size_t helpers = workers - 1 < count ? workers - 1 : count;
  threads.reserve(helpers);
  for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);

  std::size_t consumed = 0;
  try {
    [[maybe_unused]] ThreadScope scope;
    std::unique_lock<std::mutex> lock(shared.mutex);
    for (std::size_t i = 0; i < count; ++i) {
      // Until item i is there: start items ourselves while the window allows, else wait.
      while (!shared.stop && !shared.slots[i % window]) {
        if (shared.mayStart()) {
          if (!produceInto(lock, shared.next++)) break;
        } else {
          shared.ready.wait(lock);
        }
      }
      if (!shared.slots[i % window]) break;  // stopped before item i was ready
      std::optional<Result> result;
      result.swap(shared.slots[i % window]);
      lock.unlock();
      ++consumed;
      const bool goOn = consume(i, std::move(*result));
      lock.lock();
      shared.consumed = i + 1;
      if (!goOn) {
        shared.stop = true;
        shared.room.notify_all();
        break;
      }
      shared.room.notify_one();
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.fail(std::current_exception());
  }
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.stop = true;
    shared.room.notify_all();
  }
  for (std::thread& thread : threads) thread.join();
  if (shared.failure) std::rethrow_exception(shared.failure);
  return consumed;
}

}  // namespace tessaly
