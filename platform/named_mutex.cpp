#include "platform/named_mutex.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace orbitane {

namespace {

// Every name lives under this prefix so it never meets another program's sockets.
// $ORBITANE_MUTEX_NAMESPACE, when set, adds a namespace of its own: programs run in a test
// sandbox then see only each other's names.
std::string MutexPrefix() {
  std::string prefix = "velquor.mutex.";
  const char* space = std::getenv("ORBITANE_MUTEX_NAMESPACE");
  if (space != nullptr && space[0] != '\0') prefix += std::string(space) + ".";
  return prefix;
}

}  // namespace

NamedMutex::~NamedMutex() { Release(); }

NamedMutex::NamedMutex(NamedMutex&& other) noexcept : fd_(other.fd_), lastError_(other.lastError_) {
  other.fd_ = -1;
}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    lastError_ = other.lastError_;
    other.fd_ = -1;
  }
  return *this;
}

bool NamedMutex::Create(const std::string& name) {
  Release();
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string prefix = MutexPrefix();
  const size_t prefixLen = prefix.size();
  // sun_path[0] stays 0: the abstract namespace.
  if (name.empty() || name.find('\0') != std::string::npos ||
      1 + prefixLen + name.size() > sizeof addr.sun_path) {
    lastError_ = name.empty() ? EINVAL : ENAMETOOLONG;
    return false;
  }
  std::memcpy(addr.sun_path + 1, prefix.data(), prefixLen);
  std::memcpy(addr.sun_path + 1 + prefixLen, name.data(), name.size());
  // Close on exec: programs started by the holder must not keep the name alive.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    lastError_ = errno;
    return false;
  }
  const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + prefixLen + name.size());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0) {
    lastError_ = errno;
    close(fd);
    return false;
  }
  fd_ = fd;
  lastError_ = 0;
  return true;
}

void NamedMutex::Release() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

bool NamedMutexExists(const std::string& name) {
  NamedMutex probe;
  if (probe.Create(name)) return false;
  return probe.AlreadyExists();
}

}  // namespace orbitane
