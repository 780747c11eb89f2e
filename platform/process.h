// Starting other programs without a shell: arguments are passed as they are, never
// interpreted by a command line.
#pragma once

#include <string>
#include <vector>

namespace orbitane {

// Full path of `name` found in $PATH (a name holding '/' is checked as it is);
// empty when there is no such executable file.
std::string FindProgram(const std::string& name);

// Runs argv[0] (looked up in $PATH) with the given arguments, waits for it and collects
// what it prints (at most 64 KiB). True when it ran and exited with status 0.
bool RunProgramForOutput(const std::vector<std::string>& argv, std::string* output);

// Starts argv[0] (looked up in $PATH) in a new session, detached from this process,
// with no terminal (standard streams on /dev/null); does not wait for it.
// True when the program was found and started.
bool StartDetached(const std::vector<std::string>& argv);

}  // namespace orbitane
