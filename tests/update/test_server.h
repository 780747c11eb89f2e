// Starts the tests' HTTP(S) server script on 127.0.0.1 and stops it.
#pragma once

#include <sys/types.h>

#include <string>

namespace orbitane::testing {

class TestServer {
 public:
  TestServer() = default;
  ~TestServer() { Stop(); }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Plain HTTP, or HTTPS with the given certificate and key. False when it did not start.
  bool Start(const std::string& certificate = std::string(), const std::string& key = std::string());
  void Stop();
  int port() const { return port_; }
  std::string Url(const std::string& path) const;

 private:
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int port_ = 0;
  bool secure_ = false;
};

// Runs a shell command; true when it exits with 0.
bool RunCommand(const std::string& command);

// Makes a self-signed certificate for 127.0.0.1 with openssl into dir (cert.pem, key.pem).
bool MakeSelfSignedCertificate(const std::string& dir);

}  // namespace orbitane::testing
