#include "platform/instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace orbitane {
namespace {

// What the listener answers once it has taken a request.
constexpr char kAcknowledgement = '1';
// Deadline of one connection as seen by the listener.
constexpr int kServeTimeoutMs = 2000;

using Clock = std::chrono::steady_clock;

bool MakeAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.data(), path.size());
  return true;
}

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on fd until the deadline; true when they came.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, RemainingMs(deadline));
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

bool SendAll(int fd, const char* data, size_t size, Clock::time_point deadline) {
  while (size > 0) {
    if (!WaitFor(fd, POLLOUT, deadline)) return false;
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Connects to the socket at path (non-blocking fd, close-on-exec); -1 with errno set.
int ConnectTo(const std::string& path) {
  sockaddr_un address{};
  if (!MakeAddress(path, &address)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int e = errno;
    close(fd);
    errno = e;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

bool PeerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && size == sizeof credentials &&
         credentials.uid == geteuid();
}

}  // namespace

std::string InstanceSocketPath(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/') return {};
  struct stat st {};
  if (lstat(runtime, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0)
    return {};
  std::string folder = runtime;
  if (folder.back() != '/') folder += '/';
  const std::string path = folder + name + ".socket";
  sockaddr_un address{};
  return MakeAddress(path, &address) ? path : std::string();
}

HandOverResult HandOverToRunningInstance(const std::string& socketPath, const std::string& message,
                                         int timeoutMs) {
  if (message.size() > kMaxInstanceMessage) return HandOverResult::kFailed;
  const int fd = ConnectTo(socketPath);
  if (fd < 0) return HandOverResult::kNoInstance;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // The listener must be this user's as well: a socket of somebody else gets nothing.
  bool delivered = PeerIsThisUser(fd) && SendAll(fd, message.data(), message.size(), deadline) &&
                   shutdown(fd, SHUT_WR) == 0;
  if (delivered) {
    char answer = 0;
    delivered = false;
    while (WaitFor(fd, POLLIN, deadline)) {
      const ssize_t n = recv(fd, &answer, 1, 0);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      delivered = n == 1 && answer == kAcknowledgement;
      break;
    }
  }
  close(fd);
  return delivered ? HandOverResult::kDelivered : HandOverResult::kFailed;
}

InstanceChannel::~InstanceChannel() { Stop(); }

bool InstanceChannel::Listen(const std::string& socketPath, Receiver receive) {
  Stop();
  sockaddr_un address{};
  if (!MakeAddress(socketPath, &address)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // Only the user reads or writes the socket (its folder is the user's alone already).
  const mode_t oldMask = umask(077);
  int rc = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (rc != 0 && errno == EADDRINUSE) {
    // A socket left by a program that ended answers nothing: it is replaced. One that answers
    // belongs to a running program, which keeps it.
    const int probe = ConnectTo(socketPath);
    struct stat st {};
    if (probe >= 0) {
      close(probe);
    } else if (errno == ECONNREFUSED && lstat(socketPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
               st.st_uid == geteuid() && unlink(socketPath.c_str()) == 0) {
      rc = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
  }
  umask(oldMask);
  if (rc != 0 || listen(fd, 8) != 0 || pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
    close(fd);
    return false;
  }
  path_ = socketPath;
  receive_ = std::move(receive);
  listenFd_ = fd;
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void InstanceChannel::Stop() {
  if (listenFd_ < 0) return;
  const char wake = 0;
  if (write(wakeFds_[1], &wake, 1) < 0) {
    // The pipe is empty and ours: a failed write cannot happen; the thread then ends at
    // the next request or with the program.
  }
  if (thread_.joinable()) thread_.join();
  // Only the socket this channel made: another program may have taken the name since.
  struct stat st {};
  if (lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(path_.c_str());
  close(listenFd_);
  close(wakeFds_[0]);
  close(wakeFds_[1]);
  listenFd_ = -1;
  wakeFds_[0] = wakeFds_[1] = -1;
}

void InstanceChannel::Serve() {
  for (;;) {
    pollfd p[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    if (poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (p[1].revents != 0) return;
    const int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) continue;
    ServeClient(client);
    close(client);
  }
}

void InstanceChannel::ServeClient(int fd) {
  if (!PeerIsThisUser(fd)) return;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kServeTimeoutMs);
  std::string message;
  char buffer[1024];
  for (;;) {
    if (!WaitFor(fd, POLLIN, deadline)) return;  // too slow: dropped
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    if (n == 0) break;
    message.append(buffer, static_cast<size_t>(n));
    if (message.size() > kMaxInstanceMessage) return;  // too long: dropped unread
  }
  // The request is whole: it is taken, then acknowledged.
  if (receive_) receive_(message);
  const char ack = kAcknowledgement;
  SendAll(fd, &ack, 1, deadline);
}

}  // namespace orbitane
