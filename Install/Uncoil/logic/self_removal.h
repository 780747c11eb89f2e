// Removal of the uninstaller's own executable and of the install folder once the
// uninstaller has ended: a chain of three shell scripts in the temporary folder.
//
//   C waits until the uninstaller has ended, deletes its executable, then runs B with C's path;
//   B deletes C, removes the install folder if empty, then runs A with B's path;
//   A deletes B, removes the install folder if empty, and deletes itself.
// rmdir removes only an empty folder, so files the application wrote keep their folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbitane {

struct SelfRemovalScripts {
  std::string a, b, c;  // full paths, in the order written
};

// The text between single quotes for /bin/sh: any byte is safe, a quote becomes '\''.
std::string ShellQuote(std::string_view text);

// Creates, exclusively and empty, the first free "~AT<n>.sh" in `folder` (ending with '/');
// empty path when no file could be created.
std::string CreateFreeScript(const std::string& folder);

// The three scripts' texts, for the uninstaller at `uninstallerPath`.
// A also removes createdParents (deepest first), each when empty.
std::string ScriptAText(const std::string& installFolder, const std::string& pathA,
                        const std::vector<std::string>& createdParents = {});
std::string ScriptBText(const std::string& installFolder, const std::string& pathA,
                        const std::string& pathB);
std::string ScriptCText(const std::string& uninstallerPath, const std::string& pathB,
                        const std::string& pathC);

// Writes A, B and C into `tempFolder`. Stops at the first file that cannot be written and
// returns false (files already written stay).
bool WriteSelfRemovalScripts(const std::string& uninstallerPath, const std::string& tempFolder,
                             SelfRemovalScripts* scripts, const std::vector<std::string>& createdParents = {});

// Takes an exclusive lock on `script` (C) and returns the descriptor that holds it, -1 on
// failure. C begins by waiting for that lock, so the chain goes on only once the holder has
// closed the descriptor or ended.
int HoldScriptLock(const std::string& script);

// Starts C with /bin/sh in a new session, detached, with no terminal and no output.
// False when it could not be started.
bool StartSelfRemovalScripts(const SelfRemovalScripts& scripts);

// The whole procedure for the running uninstaller at `uninstallerPath`: writes the scripts
// into the temporary folder, locks C for the rest of this process's life and starts C.
bool StartSelfRemoval(const std::string& uninstallerPath, const std::vector<std::string>& createdParents = {});

}  // namespace orbitane
