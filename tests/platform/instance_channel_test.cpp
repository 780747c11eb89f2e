#include "platform/instance_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "tests/platform/temp_folder.h"

namespace orbitane {
namespace {

// What a listener received (before it acknowledged).
class Inbox {
 public:
  void Put(const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(message);
  }
  std::vector<std::string> Messages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> messages_;
};

class InstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    chmod(dir_.path().c_str(), 0700);
    path_ = dir_.path() + "orbitane.socket";
  }
  test::TempFolder dir_;
  std::string path_;
  Inbox inbox_;
};

TEST_F(InstanceChannelTest, ARequestReachesTheRunningProgramWhichAcknowledgesIt) {
  EXPECT_EQ(HandOverToRunningInstance(path_, "/x.orbx", 2000), HandOverResult::kNoInstance);
  InstanceChannel channel;
  ASSERT_TRUE(channel.Listen(path_, [&](const std::string& m) { inbox_.Put(m); }));
  struct stat st {};
  ASSERT_EQ(lstat(path_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u) << "the socket is the user's alone";

  // The acknowledgement comes once the request was taken: no waiting is needed after it.
  EXPECT_EQ(HandOverToRunningInstance(path_, "/home/u/Mes documents/Lune été.orbx", 5000), HandOverResult::kDelivered);
  EXPECT_EQ(HandOverToRunningInstance(path_, "", 5000), HandOverResult::kDelivered);  // only: come to the front
  const std::string longest(kMaxInstanceMessage, 'a');
  EXPECT_EQ(HandOverToRunningInstance(path_, longest, 5000), HandOverResult::kDelivered);
  EXPECT_EQ(inbox_.Messages(), (std::vector<std::string>{"/home/u/Mes documents/Lune été.orbx", "", longest}));

  // A second program cannot take the name while the first listens.
  InstanceChannel second;
  EXPECT_FALSE(second.Listen(path_, [&](const std::string& m) { inbox_.Put(m); }));
  channel.Stop();
  EXPECT_NE(lstat(path_.c_str(), &st), 0) << "the socket goes with the channel";
  EXPECT_EQ(HandOverToRunningInstance(path_, "/x.orbx", 2000), HandOverResult::kNoInstance);
}

TEST_F(InstanceChannelTest, AnOversizedRequestIsDroppedUnread) {
  InstanceChannel channel;
  ASSERT_TRUE(channel.Listen(path_, [&](const std::string& m) { inbox_.Put(m); }));
  // Refused before sending...
  EXPECT_EQ(HandOverToRunningInstance(path_, std::string(kMaxInstanceMessage + 1, 'a'), 2000),
            HandOverResult::kFailed);
  // ...and by the listener when a peer sends more anyway: no acknowledgement, nothing taken.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path_.c_str());
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string flood(3 * kMaxInstanceMessage, 'b');
  send(fd, flood.data(), flood.size(), MSG_NOSIGNAL);
  shutdown(fd, SHUT_WR);
  char answer = 0;
  EXPECT_LE(recv(fd, &answer, 1, 0), 0) << "the listener closes without acknowledging";
  close(fd);
  // A silent peer does not hold the listener beyond its deadline: a request after it is served.
  const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(HandOverToRunningInstance(path_, "/y.orbx", 10000), HandOverResult::kDelivered);
  close(silent);
  EXPECT_EQ(inbox_.Messages(), std::vector<std::string>{"/y.orbx"});
}

TEST_F(InstanceChannelTest, ASocketLeftByAProgramThatEndedIsReplaced) {
  // A bound socket with nobody listening: what a crashed program leaves.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path_.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
  EXPECT_EQ(HandOverToRunningInstance(path_, "/x.orbx", 2000), HandOverResult::kNoInstance);
  InstanceChannel channel;
  ASSERT_TRUE(channel.Listen(path_, [&](const std::string& m) { inbox_.Put(m); }));
  EXPECT_EQ(HandOverToRunningInstance(path_, "/x.orbx", 5000), HandOverResult::kDelivered);
}

TEST_F(InstanceChannelTest, OnlyAPrivateRuntimeFolderIsUsed) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old != nullptr ? old : "";
  setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
  EXPECT_EQ(InstanceSocketPath("orbitane"), dir_.path() + "orbitane.socket");
  chmod(dir_.path().c_str(), 0755);  // readable by others: no hand-over at all
  EXPECT_EQ(InstanceSocketPath("orbitane"), "");
  setenv("XDG_RUNTIME_DIR", "relative/folder", 1);
  EXPECT_EQ(InstanceSocketPath("orbitane"), "");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(InstanceSocketPath("orbitane"), "");
  if (old != nullptr) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

}  // namespace
}  // namespace orbitane
