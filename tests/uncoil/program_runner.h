// Runs one of the built programs in a test's sandbox, with extra environment variables, its
// standard error collected.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Install/Uncoil/logic/self_removal.h"

namespace orbitane::testing {

struct ProgramResult {
  int exitCode = -1;
  std::string errorText;
};

inline ProgramResult RunProgram(const std::vector<std::string>& argv,
                                const std::vector<std::pair<std::string, std::string>>& env,
                                const std::string& errorFile) {
  std::string command = "env";
  for (const auto& [name, value] : env) command += " " + ShellQuote(name + "=" + value);
  for (const std::string& arg : argv) command += " " + ShellQuote(arg);
  command += " 2>" + ShellQuote(errorFile) + " </dev/null >/dev/null";
  ProgramResult result;
  int status = std::system(command.c_str());
  if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  std::FILE* f = std::fopen(errorFile.c_str(), "rb");
  if (f != nullptr) {
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) result.errorText.append(buf, n);
    std::fclose(f);
  }
  return result;
}

// Runs the program again while it ends with `busyCode`, for at most about 30 seconds. The
// mutex "SetupQuillon" is one for the whole machine: a setup or uninstaller test running at
// the same time holds it for a moment, and both programs then refuse to start.
inline ProgramResult RunProgramWhenFree(const std::vector<std::string>& argv,
                                        const std::vector<std::pair<std::string, std::string>>& env,
                                        const std::string& errorFile, int busyCode) {
  ProgramResult r;
  for (int attempt = 0; attempt < 300; ++attempt) {
    r = RunProgram(argv, env, errorFile);
    if (r.exitCode != busyCode) break;
    ::usleep(100000);
  }
  return r;
}

}  // namespace orbitane::testing
