#include "tests/update/test_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace orbitane::testing {

bool TestServer::Start(const std::string& certificate, const std::string& key) {
  Stop();
  int in[2], out[2];
  // Close-on-exec: a program the test starts later (a browser's helper processes) must not
  // hold the server's input open, or the server never sees it close.
  if (pipe2(in, O_CLOEXEC) != 0) return false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  const std::string script = std::string(ORBITANE_SOURCE_DIR) + "tests/update/http_test_server.py";
  std::vector<std::string> args = {"python3", script};
  if (!certificate.empty()) args.insert(args.end(), {"--cert", certificate, "--key", key});
  std::vector<char*> argv;  // built before fork: the child only calls exec
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execvp("python3", argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  stdinFd_ = in[1];
  if (pid_ < 0) {
    close(out[0]);
    Stop();
    return false;
  }
  // The first line is "PORT <n>".
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  if (std::sscanf(line.c_str(), "PORT %d", &port_) != 1) {
    Stop();
    return false;
  }
  secure_ = !certificate.empty();
  return true;
}

void TestServer::Stop() {
  if (stdinFd_ >= 0) {
    close(stdinFd_);  // the server ends when its input closes
    stdinFd_ = -1;
  }
  if (pid_ > 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  port_ = 0;
}

std::string TestServer::Url(const std::string& path) const {
  return std::string(secure_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

bool RunCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

bool MakeSelfSignedCertificate(const std::string& dir) {
  return RunCommand("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1"
                    " -addext subjectAltName=IP:127.0.0.1 -keyout '" + dir + "key.pem' -out '" + dir +
                    "cert.pem' >/dev/null 2>&1");
}

}  // namespace orbitane::testing
