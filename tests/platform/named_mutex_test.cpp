/*
 * Tests NamedMutex and NamedMutexExists against real processes. A second Create on a held name
 * fails, reporting AlreadyExists and EADDRINUSE, until the holder releases it. Empty and over-long
 * names are refused. A killed holder frees its name, and a program the holder starts with exec
 * does not keep it. The ORBITANE_MUTEX_NAMESPACE variable keeps equal names apart. Names carry the
 * process id, so concurrent runs of the suite never share one.
 */
#include "platform/named_mutex.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace orbitane {
namespace {

// For "second" in process 4242 this gives "test.second.4242".
std::string UniqueName(const char* what) { return std::string("test.") + what + "." + std::to_string(getpid()); }

TEST(NamedMutexTest, SecondCreateReportsAlreadyExistsUntilReleased) {
  const std::string name = UniqueName("second");
  NamedMutex first;
  ASSERT_TRUE(first.Create(name)) << first.LastError();
  EXPECT_TRUE(NamedMutexExists(name));
  NamedMutex second;
  EXPECT_FALSE(second.Create(name));
  EXPECT_TRUE(second.AlreadyExists());
  EXPECT_EQ(second.LastError(), EADDRINUSE);
  first.Release();
  EXPECT_FALSE(NamedMutexExists(name));
  EXPECT_TRUE(second.Create(name));
  // Moving keeps the name held.
  NamedMutex moved(std::move(second));
  EXPECT_TRUE(moved.IsHeld());
  EXPECT_TRUE(NamedMutexExists(name));
}

TEST(NamedMutexTest, NamesAreExactAndBounded) {
  NamedMutex a, b;
  ASSERT_TRUE(a.Create(UniqueName("SetupQuillon")));
  // The second name only extends the first by one character and is still accepted, so a held name
  // does not block longer names that start with it.
  EXPECT_TRUE(b.Create(UniqueName("SetupQuillon") + "2"));
  NamedMutex empty;
  EXPECT_FALSE(empty.Create(""));
  // A refused empty name is not reported as already existing, unlike a name someone holds.
  EXPECT_FALSE(empty.AlreadyExists());
  NamedMutex longName;
  EXPECT_FALSE(longName.Create(std::string(200, 'x')));
  // The 200-character name fails on its length, not on a clash.
  EXPECT_EQ(longName.LastError(), ENAMETOOLONG);
}

TEST(NamedMutexTest, NameDisappearsWhenItsHolderIsKilled) {
  const std::string name = UniqueName("killed");
  int ready[2];
  // The pipe lets the parent wait until the child has tried Create and learn whether it succeeded
  // before probing the name.
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    NamedMutex held;
    char ok = held.Create(name) ? 1 : 0;
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    // The child blocks here holding the name, so only SIGKILL ends it and no destructor ever runs.
    for (;;) pause();
  }
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, 1);
  NamedMutex mine;
  EXPECT_FALSE(mine.Create(name));
  EXPECT_TRUE(mine.AlreadyExists());
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  int status = 0;
  // The child is reaped before the retry, so the name is freed by its death alone.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(mine.Create(name)) << mine.LastError();
}

TEST(NamedMutexTest, ProgramsStartedByTheHolderDoNotKeepTheName) {
  const std::string name = UniqueName("exec");
  NamedMutex held;
  ASSERT_TRUE(held.Create(name));
  // The pipe closes on exec: its end of file tells that the child runs the new program.
  int execd[2];
  ASSERT_EQ(pipe2(execd, O_CLOEXEC), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl("/bin/sleep", "sleep", "5", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(execd[1]);
  char c;
  // Read returns 0 once every write end is closed: the parent closed its own, and the child's
  // closes at exec.
  EXPECT_EQ(read(execd[0], &c, 1), 0);
  close(execd[0]);
  // The release comes after the exec, so a hold inherited by sleep would still show below.
  held.Release();
  // The sleeping program inherited nothing: the name is free while it still runs.
  EXPECT_FALSE(NamedMutexExists(name));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace
}  // namespace orbitane

namespace orbitane {
namespace {

TEST(NamedMutexTest, NamespaceKeepsSandboxesApart) {
  const std::string name = "test.space." + std::to_string(getpid());
  // The suite runs in a namespace of its own (see cmake/Orbitane.cmake): put it back after.
  const char* suite = std::getenv("ORBITANE_MUTEX_NAMESPACE");
  // Copied, because the setenv calls below may invalidate the pointer getenv returned.
  const std::string suiteSpace = suite ? suite : "";
  NamedMutex outside;
  ASSERT_TRUE(outside.Create(name));
  setenv("ORBITANE_MUTEX_NAMESPACE", "sandbox-a", 1);
  NamedMutex inside;
  // Inside sandbox-a the same name is free although it is held outside.
  EXPECT_TRUE(inside.Create(name));
  EXPECT_TRUE(NamedMutexExists(name));
  setenv("ORBITANE_MUTEX_NAMESPACE", "sandbox-b", 1);
  // sandbox-b sees neither of the two holds.
  EXPECT_FALSE(NamedMutexExists(name));
  if (suite) setenv("ORBITANE_MUTEX_NAMESPACE", suiteSpace.c_str(), 1);
  else unsetenv("ORBITANE_MUTEX_NAMESPACE");
  // With the suite's namespace back, the hold made outside is visible again.
  EXPECT_TRUE(NamedMutexExists(name));
}

}  // namespace
}  // namespace orbitane
