// The store against real processes: one killed in the middle of writing, two writing
// at once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/registry.h"
#include "tests/platform/temp_folder.h"

namespace orbitane {
namespace {

constexpr char kKey[] = "Software\\Velquor\\Crash";
constexpr size_t kBigSize = 3 * 1024 * 1024;

// Generation g writes the same letter throughout and its number in a second value
// name set in the same file: a reader must find both from one single generation.
std::string BigValue(int generation) {
  return std::to_string(generation) + ":" + std::string(kBigSize, static_cast<char>('a' + generation % 26));
}

bool IsWholeGeneration(const std::string& data) {
  auto colon = data.find(':');
  if (colon == std::string::npos) return false;
  int generation = std::stoi(data.substr(0, colon));
  return data == BigValue(generation);
}

[[noreturn]] void WriteForever(const std::string& folder, int start) {
  Registry reg(kHkeyLocalMachine, folder);
  for (int g = start;; ++g) {
    if (!reg.SetValue(kKey, "Data", BigValue(g))) _exit(2);
  }
}

TEST(RegistryProcessTest, KilledWriterLeavesOldOrNewStore) {
  test::TempFolder dir;
  Registry reg(kHkeyLocalMachine, dir.path());
  ASSERT_TRUE(reg.CreateKey(kKey));
  ASSERT_TRUE(reg.SetValue(kKey, "Data", BigValue(0)));
  int start = 1;
  int caughtMidWrite = 0;
  for (int round = 0; round < 8; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) WriteForever(dir.path(), start);
    // Wait until the writer has begun writing new contents beside the store, then let
    // it run a little further each round so the kill lands at different offsets.
    const std::string temp = dir.path() + "HKEY_LOCAL_MACHINE.reg.new";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(temp) && std::chrono::steady_clock::now() < limit) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(150 * round));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    // The new contents are written beside the store: its presence shows the kill came
    // between the start of a write and its rename.
    if (std::filesystem::exists(temp)) ++caughtMidWrite;
    // Taken away so that the next round waits for a write of its own.
    std::filesystem::remove(temp);
    std::string data;
    ASSERT_TRUE(reg.GetValue(kKey, "Data", &data)) << "round " << round << " error " << reg.LastError();
    EXPECT_TRUE(IsWholeGeneration(data)) << "round " << round;
    start += 1000;
  }
  EXPECT_GT(caughtMidWrite, 0);
  // A later writer is not hindered by what a killed one left behind.
  ASSERT_TRUE(reg.SetValue(kKey, "Data", BigValue(7)));
  std::string data;
  ASSERT_TRUE(reg.GetValue(kKey, "Data", &data));
  EXPECT_EQ(data, BigValue(7));
}

TEST(RegistryProcessTest, TwoProcessesWritingAtOnceLoseNothing) {
  test::TempFolder dir;
  Registry reg(kHkeyLocalMachine, dir.path());
  ASSERT_TRUE(reg.CreateKey("Software\\Velquor"));
  constexpr int kEach = 60;
  pid_t pids[2];
  for (int p = 0; p < 2; ++p) {
    pids[p] = fork();
    ASSERT_GE(pids[p], 0);
    if (pids[p] == 0) {
      Registry mine(kHkeyLocalMachine, dir.path());
      const std::string key = "Software\\Velquor\\P" + std::to_string(p);
      if (!mine.CreateKey(key)) _exit(3);
      for (int i = 0; i < kEach; ++i) {
        // Both write into a shared key too, so each change rewrites the other's work.
        if (!mine.SetValue("Software\\Velquor", "p" + std::to_string(p) + "-" + std::to_string(i), "x")) _exit(4);
        if (!mine.SetValue(key, "n" + std::to_string(i), std::to_string(i))) _exit(5);
      }
      _exit(0);
    }
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  size_t subkeys = 0, values = 0;
  ASSERT_TRUE(reg.QueryKey("Software\\Velquor", &subkeys, &values));
  EXPECT_EQ(subkeys, 2u);
  EXPECT_EQ(values, 2u * kEach);
  for (int p = 0; p < 2; ++p) {
    ASSERT_TRUE(reg.QueryKey("Software\\Velquor\\P" + std::to_string(p), &subkeys, &values));
    EXPECT_EQ(values, static_cast<size_t>(kEach));
  }
}

}  // namespace
}  // namespace orbitane
