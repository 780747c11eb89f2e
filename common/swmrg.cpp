#include "common/swmrg.h"

namespace orbitane {

CxSWMRG::~CxSWMRG() {
  std::lock_guard<std::mutex> lock(counters_);
  waitingReaders_ = 0;
  waitingWriters_ = 0;
  active_ = 0;
}

void CxSWMRG::LockRead() {
  bool wait;
  {
    std::lock_guard<std::mutex> lock(counters_);
    wait = waitingWriters_ > 0 || active_ < 0;
    if (wait)
      ++waitingReaders_;
    else
      ++active_;
  }
  if (wait) readerSemaphore_.acquire();
}

void CxSWMRG::LockWrite() {
  bool wait;
  {
    std::lock_guard<std::mutex> lock(counters_);
    wait = active_ != 0;
    if (wait)
      ++waitingWriters_;
    else
      active_ = -1;
  }
  if (wait) writerSemaphore_.acquire();
}

void CxSWMRG::Unlock() {
  std::counting_semaphore<INT_MAX>* chosen = nullptr;
  int32_t count = 0;
  {
    std::lock_guard<std::mutex> lock(counters_);
    if (active_ > 0)
      --active_;
    else
      ++active_;
    if (active_ == 0) {
      if (waitingWriters_ > 0) {
        active_ = -1;
        --waitingWriters_;
        chosen = &writerSemaphore_;
        count = 1;
      } else if (waitingReaders_ > 0) {
        active_ = waitingReaders_;
        waitingReaders_ = 0;
        chosen = &readerSemaphore_;
        count = active_;
      }
    }
  }
  if (chosen != nullptr) chosen->release(count);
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
