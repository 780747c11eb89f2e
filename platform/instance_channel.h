// One running program per user: the running one listens on a Unix socket in the user's
// runtime folder, and a program started later hands its request (a document to open, or
// nothing: come to the front) over to it instead of running beside it.
//
// Only a peer of the same user is heard (its credentials are checked on every connection),
// a request is at most kMaxInstanceMessage bytes, and every exchange has a deadline.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace orbitane {

inline constexpr size_t kMaxInstanceMessage = 4096;

// $XDG_RUNTIME_DIR/<name>.socket when that folder is the user's own, readable by nobody else
// (mode 0700); empty otherwise (then there is no hand-over, every start runs on its own).
std::string InstanceSocketPath(const std::string& name);

enum class HandOverResult {
  kDelivered,   // the running program took the request
  kNoInstance,  // nothing listens at the path
  kFailed,      // something listens but did not take it in time
};

// Sends `message` to the program listening at `socketPath` and waits at most timeoutMs for
// its acknowledgement.
HandOverResult HandOverToRunningInstance(const std::string& socketPath, const std::string& message,
                                         int timeoutMs);

class InstanceChannel {
 public:
  using Receiver = std::function<void(const std::string& message)>;

  InstanceChannel() = default;
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // Listens at `socketPath`; a socket left there by a program that ended is replaced, one
  // that answers is not (false). Each request of the same user goes to `receive`, called
  // on the channel's own thread.
  bool Listen(const std::string& socketPath, Receiver receive);
  // Stops listening and removes the socket.
  void Stop();
  bool Listening() const { return listenFd_ >= 0; }

 private:
  void Serve();
  void ServeClient(int fd);

  std::string path_;
  Receiver receive_;
  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace orbitane
