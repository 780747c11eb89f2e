/*
 * Implements the guard with one mutex over plain counters. Callers that cannot enter at once sleep
 * on a condition variable. Unlock does the handing over: when the last holder leaves, it marks the
 * next owners as active and posts grants, which the woken waiters then take. Each waiter is
 * counted in active_ before it even wakes.
 */
#include "common/swmrg.h"

namespace orbitane {

CxSWMRG::~CxSWMRG() {
  std::lock_guard<std::mutex> lock(counters_);
  waitingReaders_ = 0;
  waitingWriters_ = 0;
  active_ = 0;
}

// A reader waits while any writer is waiting or inside, which keeps a steady stream of readers
// from starving writers.
void CxSWMRG::LockRead() {
  std::unique_lock<std::mutex> lock(counters_);
  if (waitingWriters_ > 0 || active_ < 0) {
    ++waitingReaders_;
    readerWake_.wait(lock, [this] { return readerGrants_ > 0; });
    --readerGrants_;  // counted in active_ by the release that granted it
  } else {
    ++active_;
  }
}

void CxSWMRG::LockWrite() {
  std::unique_lock<std::mutex> lock(counters_);
  if (active_ != 0) {
    ++waitingWriters_;
    writerWake_.wait(lock, [this] { return writerGrants_ > 0; });
    --writerGrants_;  // active_ was set to -1 by the release that granted it
  } else {
    active_ = -1;
  }
}

// Active_ counts readers upward and sits at -1 for a writer, so the same call ends either lock.
// For example, with three readers inside and a writer waiting, three Unlocks take active_ 3, 2, 1,
// 0, and only the last one grants the writer.
void CxSWMRG::Unlock() {
  std::lock_guard<std::mutex> lock(counters_);
  if (active_ > 0)
    --active_;
  else
    ++active_;
  if (active_ != 0) return;
  if (waitingWriters_ > 0) {
    active_ = -1;
    --waitingWriters_;
    ++writerGrants_;
    writerWake_.notify_one();
  } else if (waitingReaders_ > 0) {
    // All waiting readers are admitted at once and counted in active_ before they wake, so a
    // LockWrite arriving in between sees a busy guard and waits.
    active_ = waitingReaders_;
    readerGrants_ += waitingReaders_;
    waitingReaders_ = 0;
    readerWake_.notify_all();
  }
}

int32_t CxSWMRG::Active() const {
  std::lock_guard<std::mutex> lock(counters_);
  return active_;
}

int32_t CxSWMRG::WaitingReaders() const {
  std::lock_guard<std::mutex> lock(counters_);
  return waitingReaders_;
}

int32_t CxSWMRG::WaitingWriters() const {
  std::lock_guard<std::mutex> lock(counters_);
  return waitingWriters_;
}

}  // namespace orbitane
