/*
 * Runs other programs without a shell. FindProgram resolves argv[0] to a path through PATH.
 * RunProgramForOutput then spawns the program with stdout on a pipe and waits for it.
 * StartDetached forks twice, so the program runs in its own session and is not left as a child of
 * the caller. Both build a null-terminated pointer array from the argument strings and reap their
 * direct child through WaitChild, which retries when a signal interrupts the wait.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace orbitane {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  // A regular file with execute permission is required, so a directory with its x bits set is not
  // taken for a program.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::vector<char*> ArgPointers(const std::vector<std::string>& argv) {
  std::vector<char*> ptrs;
  ptrs.reserve(argv.size() + 1);
  // The pointers point into argv's strings, so argv must outlive the array and stay unchanged
  // while it is used; exec expects the trailing null.
  for (const auto& a : argv) ptrs.push_back(const_cast<char*>(a.c_str()));
  ptrs.push_back(nullptr);
  return ptrs;
}

int WaitChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace

std::string FindProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  // With PATH unset, a fixed list is searched. A PATH set to empty gives one empty entry, which is
  // searched as the current folder ("./name").
  std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (dir.empty()) dir.push_back('.');  // an empty entry is the current folder
    std::string candidate = dir + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

bool RunProgramForOutput(const std::vector<std::string>& argv, std::string* output) {
  if (argv.empty() || output == nullptr) return false;
  output->clear();
  std::string program = FindProgram(argv[0]);
  if (program.empty()) return false;
  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  auto args = ArgPointers(argv);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The write end is closed in the parent so that read sees end of file once the child's copy, its
  // stdout, is closed.
  close(pipefd[1]);
  if (rc != 0) {
    close(pipefd[0]);
    return false;
  }
  char buf[4096];
  for (;;) {
    ssize_t n = read(pipefd[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Reading goes on past the limit and drops the rest, so the child never blocks on a full pipe;
    // the output can reach 65535 plus one 4096-byte read.
    if (output->size() < 65536) output->append(buf, static_cast<size_t>(n));
  }
  close(pipefd[0]);
  int status = WaitChild(pid);
  return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool StartDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::string program = FindProgram(argv[0]);
  if (program.empty()) return false;
  // Everything the child needs is prepared before forking: between fork and exec
  // only async-signal-safe calls are made.
  auto args = ArgPointers(argv);
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setsid();
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    // vfork: this child waits until the grandchild has called exec, which closes every
    // descriptor marked close-on-exec (a named mutex among them). When the caller sees this
    // child end, no copy of its descriptors is left running after it.
    pid_t grandchild = vfork();
    if (grandchild == 0) {
      if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
      execv(program.c_str(), args.data());
      _exit(127);
    }
    // The intermediate child exits at once, so the caller's wait returns quickly and the program
    // is left with no parent in this process; status 1 reports only a failed vfork.
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = WaitChild(pid);
  return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace orbitane
