#include "common/swmrg.h"

#include <gtest/gtest.h>

#include <atomic>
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
  std::binary_semaphore releaseReaders[3] = {std::binary_semaphore(0), std::binary_semaphore(0),
                                            std::binary_semaphore(0)};
  std::binary_semaphore releaseWriter(0);
  std::atomic<int> readersInside{0};
  std::atomic<bool> writerInside{false};
  std::atomic<bool> lateReaderInside{false};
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
  WaitUntil([&] { return guard.WaitingWriters() == 1; });

  std::thread lateReader([&] {
    guard.LockRead();
    if (writerInside) overlap = true;
    lateReaderInside = true;
    guard.Unlock();
  });
  WaitUntil([&] { return guard.WaitingReaders() == 1; });
  EXPECT_FALSE(lateReaderInside);
  EXPECT_EQ(guard.Active(), 3);

  for (auto& r : releaseReaders) r.release();
  for (auto& r : readers) r.join();
  WaitUntil([&] { return writerInside.load(); });
  EXPECT_EQ(guard.Active(), -1);
  EXPECT_EQ(guard.WaitingWriters(), 0);
  EXPECT_EQ(guard.WaitingReaders(), 1);
  EXPECT_FALSE(lateReaderInside);

  releaseWriter.release();
  writer.join();
  lateReader.join();
  EXPECT_TRUE(lateReaderInside);
  EXPECT_FALSE(overlap);
  EXPECT_EQ(guard.Active(), 0);
}

TEST(SWMRG, ReleaseHandsOverToWriterBeforeReaders) {
  CxSWMRG guard;
  guard.LockWrite();
  std::atomic<int> order{0};
  std::atomic<int> readerSaw{-1}, writerSaw{-1};
  std::thread reader([&] {
    guard.LockRead();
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
  guard.Unlock();
  reader.join();
  writer.join();
  EXPECT_EQ(writerSaw, 0);
  EXPECT_EQ(readerSaw, 1);
}

}  // namespace
}  // namespace orbitane
