// System-wide named mutexes: a name exists while a process holds it and disappears
// when that process ends, crash included (a Unix socket in the abstract namespace).
// $ORBITANE_MUTEX_NAMESPACE (tests) keeps the names of one sandbox apart from all others.
#pragma once

#include <cerrno>
#include <string>

namespace orbitane {

class NamedMutex {
 public:
  NamedMutex() = default;
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;
  NamedMutex(NamedMutex&& other) noexcept;
  NamedMutex& operator=(NamedMutex&& other) noexcept;

  // Takes the name. False when it cannot be taken; then AlreadyExists() tells
  // whether another holder has it (as opposed to a system failure).
  bool Create(const std::string& name);
  // Gives the name back (nothing when not held).
  void Release();

  bool IsHeld() const { return fd_ >= 0; }
  bool AlreadyExists() const { return lastError_ == kAlreadyExists; }
  // errno of the last failure, 0 after success.
  int LastError() const { return lastError_; }

 private:
  // Binding a name that is bound already fails with this code.
  static constexpr int kAlreadyExists = EADDRINUSE;
  int fd_ = -1;
  int lastError_ = 0;
};

// True when some process holds `name` now (takes it and gives it back at once
// when nobody does).
bool NamedMutexExists(const std::string& name);

}  // namespace orbitane
