/*
 * Checks the single-writer, many-reader guard's ordering rules by watching its counters: Active()
 * is the number of readers inside, or -1 while a writer holds the guard, and WaitingReaders() and
 * WaitingWriters() count the queued threads. Binary semaphores keep threads inside the guard, so
 * the main thread decides exactly when each one leaves. WaitUntil polling of the counters tells
 * the main thread when a thread has reached the point where it blocks. The tests show that a
 * queued writer bars new readers and goes before them on release, and a timed random stress shows
 * that writers stay alone and nothing is left waiting.
 */
#include "common/swmrg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <semaphore>
#include <thread>
#include <vector>

namespace orbitane {
namespace {

// Spins (yielding) until the condition holds; the guard's counters are the only signal.
void WaitUntil(const std::function<bool()>& condition) {
  while (!condition()) std::this_thread::yield();
}

TEST(SWMRG, WaitingWriterBlocksNewReadersAndEntersAlone) {
  CxSWMRG guard;
  // Each reader gets its own semaphore, starting at 0, so it stays inside the read lock until the
  // main thread releases that one reader.
  std::binary_semaphore releaseReaders[3] = {std::binary_semaphore(0), std::binary_semaphore(0),
                                            std::binary_semaphore(0)};
  std::binary_semaphore releaseWriter(0);
  // The threads count themselves here, apart from the guard, so the test can tell when all three
  // are inside and whether a writer overlaps them.
  std::atomic<int> readersInside{0};
  std::atomic<bool> writerInside{false};
  std::atomic<bool> lateReaderInside{false};
  // Set by the writer or by the late reader if it finds the other side inside; it must still be
  // false at the end.
  std::atomic<bool> overlap{false};

  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&, i] {
      guard.LockRead();
      ++readersInside;
      releaseReaders[i].acquire();
      --readersInside;
      guard.Unlock();
    });
  }
  // The writer starts only after all three readers hold the lock, so it has to queue behind them
  // instead of entering at once.
  WaitUntil([&] { return readersInside == 3; });
  EXPECT_EQ(guard.Active(), 3);

  std::thread writer([&] {
    guard.LockWrite();
    if (readersInside != 0) overlap = true;
    writerInside = true;
    releaseWriter.acquire();
    writerInside = false;
    guard.Unlock();
  });
  // The late reader starts only once the writer is queued, so it arrives while readers hold the
  // guard and a writer waits.
  WaitUntil([&] { return guard.WaitingWriters() == 1; });

  std::thread lateReader([&] {
    guard.LockRead();
    if (writerInside) overlap = true;
    lateReaderInside = true;
    guard.Unlock();
  });
  // The late reader queues even though only readers are inside: a waiting writer bars new readers,
  // and Active stays at the first three.
  WaitUntil([&] { return guard.WaitingReaders() == 1; });
  EXPECT_FALSE(lateReaderInside);
  EXPECT_EQ(guard.Active(), 3);

  // Draining the three readers must hand the guard to the queued writer, not to the late reader.
  for (auto& r : releaseReaders) r.release();
  for (auto& r : readers) r.join();
  WaitUntil([&] { return writerInside.load(); });
  // -1 marks the writer holding the guard alone, while the late reader is still counted as
  // waiting.
  EXPECT_EQ(guard.Active(), -1);
  EXPECT_EQ(guard.WaitingWriters(), 0);
  EXPECT_EQ(guard.WaitingReaders(), 1);
  EXPECT_FALSE(lateReaderInside);

  // Releasing the writer is what lets the late reader in, so the writer is joined before it.
  releaseWriter.release();
  writer.join();
  lateReader.join();
  EXPECT_TRUE(lateReaderInside);
  EXPECT_FALSE(overlap);
  EXPECT_EQ(guard.Active(), 0);
}

// The main thread holds the write lock while first a reader and then a writer queue. On Unlock the
// writer must enter first, even though the reader waited longer.
TEST(SWMRG, ReleaseHandsOverToWriterBeforeReaders) {
  CxSWMRG guard;
  guard.LockWrite();
  std::atomic<int> order{0};
  std::atomic<int> readerSaw{-1}, writerSaw{-1};
  std::thread reader([&] {
    guard.LockRead();
    // The atomic post-increment returns the old value, so the first thread to enter records 0 and
    // the second records 1.
    readerSaw = order++;
    guard.Unlock();
  });
  WaitUntil([&] { return guard.WaitingReaders() == 1; });
  std::thread writer([&] {
    guard.LockWrite();
    writerSaw = order++;
    guard.Unlock();
  });
  WaitUntil([&] { return guard.WaitingWriters() == 1; });
  // Both threads are now counted as waiting, so this one release decides which of them goes first.
  guard.Unlock();
  reader.join();
  writer.join();
  EXPECT_EQ(writerSaw, 0);
  EXPECT_EQ(readerSaw, 1);
}

// Many threads taking the guard as readers and writers at random, run after run. Each
// writer must be alone and readers never meet a writer; the whole stress must end (a lost
// wake-up leaves threads asleep for ever: the deadline turns that into a failure instead
// of a hung suite).
TEST(SWMRG, StressOfReadersAndWritersNeverHangsAndKeepsWritersAlone) {
  // 300 runs of 8 threads doing 300 operations each make 720,000 lock acquisitions in total.
  constexpr int kRuns = 300;
  constexpr int kThreads = 8;
  constexpr int kOperations = 300;
  std::atomic<int> readersInside{0}, writersInside{0}, violations{0};
  std::atomic<bool> finished{false};
  // The stress runs on its own thread so that the main thread can apply a deadline without joining
  // a thread that may never return.
  std::thread stress([&] {
    for (int run = 0; run < kRuns; ++run) {
      // A fresh guard for each run means the idle check after the joins sees only that run's
      // counters.
      CxSWMRG guard;
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
          // t + 1 + run * kThreads differs for every pair of run and thread (run 2, thread 3 gives
          // 20). Because the multiplier is odd, distinct seeds stay distinct modulo 2^32, so no
          // two threads replay the same sequence.
          uint32_t state = 2654435761u * static_cast<uint32_t>(t + 1 + run * kThreads);
          for (int i = 0; i < kOperations; ++i) {
            state = state * 1664525u + 1013904223u;
            // Shifting right by 29 keeps the top three bits, a value from 0 to 7, and the values
            // 0, 1 and 2 choose a write.
            if ((state >> 29) < 3) {  // about three operations in eight write
              CxSWMRGWriteLock lock(guard);
              // fetch_add returns the previous count, so a nonzero value means another writer was
              // already inside.
              if (writersInside.fetch_add(1) != 0 || readersInside.load() != 0) ++violations;
              writersInside.fetch_sub(1);
            } else {
              CxSWMRGReadLock lock(guard);
              readersInside.fetch_add(1);
              if (writersInside.load() != 0) ++violations;
              readersInside.fetch_sub(1);
            }
          }
        });
      }
      for (auto& thread : threads) thread.join();
      // Once every thread has joined, the guard must be idle with empty queues; a leftover count
      // means its bookkeeping drifted.
      if (guard.Active() != 0 || guard.WaitingReaders() != 0 || guard.WaitingWriters() != 0) ++violations;
    }
    finished = true;
  });
  // The main thread polls every 20 ms up to 120 s instead of joining, because a join on a hung
  // stress would never return.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!finished && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!finished) {
    // Threads asleep for ever cannot be joined: report and end the process.
    std::fprintf(stderr, "the reader/writer stress did not end within 120 s: threads wait for ever\n");
    // _Exit ends the process without running destructors, so the still-joinable stress thread
    // never reaches std::thread's destructor, which would call std::terminate.
    std::_Exit(1);
  }
  // This is reached only once finished is set, so the join returns promptly.
  stress.join();
  EXPECT_EQ(violations.load(), 0);
}

}  // namespace
}  // namespace orbitane
