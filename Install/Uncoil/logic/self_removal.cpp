#include "Install/Uncoil/logic/self_removal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "Install/Uncoil/logic/removal.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace orbitane {
namespace {

// How often an rmdir of the install folder is tried in each of A and B.
constexpr const char* kTries = "0 1 2 3 4 5 6 7 8 9 a b c d e f g h i j k l m n o p q r s t u v w x y z";

// Deletes the file named by the script's first argument, retrying while it resists. The
// retries are bounded (about a minute) so that a file held by someone else never leaves a
// process looping for ever; the chain then goes on and simply leaves that file.
std::string DeleteLoop(const std::string& quotedPath) {
  return "n=0\n"
         "while [ -e " + quotedPath + " ] && [ $n -lt 300 ]; do\n"
         "  rm -f -- " + quotedPath + " 2>/dev/null || sleep 0.2\n"
         "  n=$((n+1))\n"
         "done\n";
}

std::string RemoveFolderTries(const std::string& quotedFolder) {
  return std::string("for p in ") + kTries + "; do [ -d " + quotedFolder + " ] && rmdir -- " +
         quotedFolder + " 2>/dev/null; done\n";
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes the text of a script created empty by CreateFreeScript.
bool FillScript(const std::string& path, const std::string& text) {
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, text);
  return (close(fd) == 0) && ok;
}

}  // namespace

std::string ShellQuote(std::string_view text) {
  std::string out = "'";
  for (char ch : text) {
    if (ch == '\'')
      out += "'\\''";
    else
      out += ch;
  }
  out += '\'';
  return out;
}

std::string CreateFreeScript(const std::string& folder) {
  // Exclusive creation: the temporary folder is shared, and a name someone else put there
  // (a file or a link) is never written through.
  for (int n = 0; n < 100000; ++n) {
    std::string path = folder + "~AT" + std::to_string(n) + ".sh";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0700);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

std::string ScriptAText(const std::string& installFolder, const std::string& pathA,
                        const std::vector<std::string>& createdParents) {
  std::string f = ShellQuote(installFolder);
  std::string parents;
  // Parents setup made for the install folder, deepest first, each only once emptied.
  for (const std::string& parent : createdParents)
    parents += "if [ -d " + ShellQuote(parent) + " ]; then rmdir -- " + ShellQuote(parent) + " 2>/dev/null; fi\n";
  return "#!/bin/sh\n"
         "# Last of the uninstaller's removal chain: deletes $1, the install folder when\n"
         "# empty, and itself.\n" +
         DeleteLoop("\"$1\"") + RemoveFolderTries(f) +
         "if [ -d " + f + " ]; then rmdir -- " + f + " 2>/dev/null; fi\n" + parents +
         "rm -f -- " + ShellQuote(pathA) + "\n";
}

std::string ScriptBText(const std::string& installFolder, const std::string& pathA,
                        const std::string& pathB) {
  return "#!/bin/sh\n"
         "# Uninstaller's removal chain: deletes $1, the install folder when empty, then\n"
         "# hands over to the last script.\n" +
         DeleteLoop("\"$1\"") + RemoveFolderTries(ShellQuote(installFolder)) +
         "exec /bin/sh " + ShellQuote(pathA) + " " + ShellQuote(pathB) + "\n";
}

std::string ScriptCText(const std::string& uninstallerPath, const std::string& pathB,
                        const std::string& pathC) {
  return "#!/bin/sh\n"
         "# Uninstaller's removal chain: waits for the uninstaller to end (it holds a lock on\n"
         "# this file until then), deletes its executable, then hands over to the next script.\n"
         "flock -s " + ShellQuote(pathC) + " true 2>/dev/null\n" +
         DeleteLoop(ShellQuote(uninstallerPath)) +
         "exec /bin/sh " + ShellQuote(pathB) + " " + ShellQuote(pathC) + "\n";
}

bool WriteSelfRemovalScripts(const std::string& uninstallerPath, const std::string& tempFolder,
                             SelfRemovalScripts* scripts, const std::vector<std::string>& createdParents) {
  std::string installFolder = FolderOf(uninstallerPath);
  if (!IsRemovablePath(uninstallerPath) || installFolder.empty() || tempFolder.empty())
    return false;
  std::string folder = tempFolder.back() == '/' ? tempFolder : tempFolder + "/";
  // Each name is chosen once the previous file exists, so the three names differ; a script
  // gets its text once its own name is known (A and C name themselves).
  SelfRemovalScripts s;
  s.a = CreateFreeScript(folder);
  if (s.a.empty() || !FillScript(s.a, ScriptAText(installFolder, s.a, createdParents))) return false;
  s.b = CreateFreeScript(folder);
  if (s.b.empty() || !FillScript(s.b, ScriptBText(installFolder, s.a, s.b))) return false;
  s.c = CreateFreeScript(folder);
  if (s.c.empty() || !FillScript(s.c, ScriptCText(uninstallerPath, s.b, s.c))) return false;
  *scripts = s;
  return true;
}

int HoldScriptLock(const std::string& script) {
  int fd = open(script.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool StartSelfRemovalScripts(const SelfRemovalScripts& scripts) {
  return StartDetached({"/bin/sh", scripts.c});
}

bool StartSelfRemoval(const std::string& uninstallerPath, const std::vector<std::string>& createdParents) {
  SelfRemovalScripts scripts;
  if (!WriteSelfRemovalScripts(uninstallerPath, TemporaryFolder(), &scripts, createdParents)) return false;
  // Deliberately never closed: the lock goes with this process, crash included, and
  // that is what C waits for. Without it C would simply not wait.
  HoldScriptLock(scripts.c);
  return StartSelfRemovalScripts(scripts);
}

}  // namespace orbitane
