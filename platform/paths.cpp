/*
 * Finds the running program's folder through the /proc/self/exe link and the temporary folder
 * through TMPDIR; each result ends with '/'.
 */
#include "platform/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace orbitane {

std::string ExecutableFolder() {
  std::vector<char> buf(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    // readlink adds no terminator and truncates silently, so a result that fills the whole buffer
    // may be cut short; the buffer doubles from 4096 bytes and the read is repeated.
    if (static_cast<size_t>(n) < buf.size()) {
      std::string path(buf.data(), static_cast<size_t>(n));
      auto slash = path.rfind('/');
      if (slash == std::string::npos) return {};
      return path.substr(0, slash + 1);
    }
    buf.resize(buf.size() * 2);
  }
}

std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp/";
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace orbitane
