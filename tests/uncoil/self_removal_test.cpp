/*
 * Checks ShellQuote by sending texts through a real shell, then checks the self-removal scripts.
 * WriteSelfRemovalScripts picks free ~ATn.sh names in a temporary folder and stores them in a, b
 * and c. StartSelfRemovalScripts launches the chain, which waits while the lock on c, taken with
 * HoldScriptLock, is held. SelfRemovalRunTest builds an install folder whose names hold blanks and
 * both kinds of quotes, and writes the scripts in SetUp. Each run test then starts the chain and
 * waits with WaitFor until the scripts and the folder are gone.
 */
#include "Install/Uncoil/logic/self_removal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/uncoil/sandbox.h"

namespace orbitane {
namespace {

using testing::Exists;
using testing::Sandbox;
using testing::WaitFor;

// Runs printf '%s' on the quoted text through popen, so the result is what a shell makes of it;
// any quoting mistake shows up as changed output.
std::string ShellEcho(const std::string& text) {
  std::string command = "printf '%s' " + ShellQuote(text);
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return "<popen failed>";
  std::string out;
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

TEST(ShellQuoteTest, EveryTextComesBackUnchanged) {
  for (const std::string text : {"", "plain", "with blank", "it's", "''", "$HOME `id` \\n",
                                 "a\nb", "; rm -rf x", "élève/dossier"}) {
    EXPECT_EQ(ShellEcho(text), text) << text;
  }
}

TEST(SelfRemovalScriptsTest, TakesTheFirstFreeNames) {
  Sandbox box;
  std::string temp = box.Folder("tmp");
  // ~AT0.sh is already taken, so the scripts get ~AT1 to ~AT3, and the existing file keeps its
  // content.
  box.File("tmp/~AT0.sh", "someone else's");
  SelfRemovalScripts s;
  ASSERT_TRUE(WriteSelfRemovalScripts(box.Path() + "App/uncoil", temp, &s));
  EXPECT_EQ(s.a, temp + "~AT1.sh");
  EXPECT_EQ(s.b, temp + "~AT2.sh");
  EXPECT_EQ(s.c, temp + "~AT3.sh");
  EXPECT_EQ(testing::ReadBytes(temp + "~AT0.sh"), "someone else's");
}

TEST(SelfRemovalScriptsTest, NeverWritesThroughALink) {
  Sandbox box;
  std::string temp = box.Folder("tmp");
  std::string victim = box.File("victim.txt", "keep");
  ::symlink(victim.c_str(), (temp + "~AT0.sh").c_str());
  SelfRemovalScripts s;
  ASSERT_TRUE(WriteSelfRemovalScripts(box.Path() + "App/uncoil", temp, &s));
  EXPECT_EQ(s.a, temp + "~AT1.sh");
  EXPECT_EQ(testing::ReadBytes(victim), "keep");
}

TEST(SelfRemovalScriptsTest, MissingTemporaryFolderStartsNothing) {
  Sandbox box;
  SelfRemovalScripts s;
  EXPECT_FALSE(WriteSelfRemovalScripts(box.Path() + "App/uncoil", box.Path() + "no tmp/", &s));
  // An executable path with no folder part ("uncoil") is refused as well.
  EXPECT_FALSE(WriteSelfRemovalScripts("uncoil", box.Folder("tmp"), &s));
}

// Sets up an install folder with an "executable" and runs the real chain on it while this
// test holds C's lock, as the uninstaller does while it runs.
class SelfRemovalRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = box_.Folder("my temp 'dir'");
    install_ = box_.Folder("Program Files/My \"App\" 'x'");
    exe_ = box_.File("Program Files/My \"App\" 'x'/uncoil", "#!/bin/sh\n");
    ASSERT_TRUE(WriteSelfRemovalScripts(exe_, temp_, &scripts_));
  }

  bool ScriptsGone() const {
    return !Exists(scripts_.a) && !Exists(scripts_.b) && !Exists(scripts_.c);
  }

  Sandbox box_;
  std::string temp_, install_, exe_;
  SelfRemovalScripts scripts_;
};

TEST_F(SelfRemovalRunTest, RemovesExecutableFolderAndItself) {
  // The test holds c's lock as the uninstaller would, so the chain must wait until the lock is
  // closed.
  int lock = HoldScriptLock(scripts_.c);
  ASSERT_GE(lock, 0);
  ASSERT_TRUE(StartSelfRemovalScripts(scripts_));
  // While the uninstaller runs (holds the lock) the chain waits.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(Exists(exe_));
  EXPECT_TRUE(Exists(scripts_.c));
  ::close(lock);
  EXPECT_TRUE(WaitFor([&] { return ScriptsGone() && !Exists(install_); }));
  EXPECT_FALSE(Exists(exe_));
  EXPECT_FALSE(Exists(install_));
  EXPECT_TRUE(Exists(box_.Path() + "Program Files/"));  // only the install folder goes
  EXPECT_TRUE(ScriptsGone());
}

TEST_F(SelfRemovalRunTest, FileWrittenByTheApplicationKeepsTheFolder) {
  std::string userFile = box_.File("Program Files/My \"App\" 'x'/user.ini", "[x]\n");
  ASSERT_TRUE(StartSelfRemovalScripts(scripts_));
  EXPECT_TRUE(WaitFor([&] { return ScriptsGone(); }));
  EXPECT_FALSE(Exists(exe_));
  // user.ini was not written by setup, so the install folder stays with it while the executable
  // goes.
  EXPECT_TRUE(Exists(install_));
  EXPECT_EQ(testing::ReadBytes(userFile), "[x]\n");
}

TEST_F(SelfRemovalRunTest, ExecutableAlreadyGoneStillRemovesTheFolder) {
  ASSERT_EQ(::unlink(exe_.c_str()), 0);
  ASSERT_TRUE(StartSelfRemovalScripts(scripts_));
  // With nothing left to delete in the folder, the chain still ends and removes the folder.
  EXPECT_TRUE(WaitFor([&] { return ScriptsGone() && !Exists(install_); }));
}

}  // namespace
}  // namespace orbitane
