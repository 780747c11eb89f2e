// A guard that admits any number of readers or one writer, writers first: a waiting writer
// keeps new readers out, and a release hands over to one writer before any reader.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace orbitane {

class CxSWMRG {
 public:
  CxSWMRG() = default;
  CxSWMRG(const CxSWMRG&) = delete;
  CxSWMRG& operator=(const CxSWMRG&) = delete;
  ~CxSWMRG();

  void LockRead();
  void LockWrite();
  // Ends one LockRead or LockWrite.
  void Unlock();

  // Counters, for tests and diagnostics.
  int32_t Active() const;          // readers inside, 0 free, -1 a writer inside
  int32_t WaitingReaders() const;
  int32_t WaitingWriters() const;

 private:
  // Waiters sleep on condition variables under the counters' mutex: a release hands over
  // by granting entries, which the woken waiters take (a wake-up without a grant, or a
  // grant given before the waiter sleeps, is seen under the mutex and never lost).
  mutable std::mutex counters_;
  std::condition_variable readerWake_;
  std::condition_variable writerWake_;
  int32_t readerGrants_ = 0;
  int32_t writerGrants_ = 0;
  int32_t waitingReaders_ = 0;
  int32_t waitingWriters_ = 0;
  int32_t active_ = 0;
};

// Holds a guard as reader or writer for a scope.
class CxSWMRGReadLock {
 public:
  explicit CxSWMRGReadLock(CxSWMRG& g) : guard_(g) { guard_.LockRead(); }
  ~CxSWMRGReadLock() { guard_.Unlock(); }
  CxSWMRGReadLock(const CxSWMRGReadLock&) = delete;
  CxSWMRGReadLock& operator=(const CxSWMRGReadLock&) = delete;

 private:
  CxSWMRG& guard_;
};

class CxSWMRGWriteLock {
 public:
  explicit CxSWMRGWriteLock(CxSWMRG& g) : guard_(g) { guard_.LockWrite(); }
  ~CxSWMRGWriteLock() { guard_.Unlock(); }
  CxSWMRGWriteLock(const CxSWMRGWriteLock&) = delete;
  CxSWMRGWriteLock& operator=(const CxSWMRGWriteLock&) = delete;

 private:
  CxSWMRG& guard_;
};

}  // namespace orbitane
