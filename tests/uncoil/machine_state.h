// What an installation leaves on the sandboxed machine, as sets of lines to compare before
// and after: the files below a folder and the keys and values of the machine registry.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace orbitane::testing {

// Every path below `root` but those below `skip`, relative to `root` (folders end with '/'),
// links not followed.
inline std::set<std::string> ListTree(const std::string& root, const std::string& skip) {
  namespace fs = std::filesystem;
  std::set<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string path = it->path().string();
    if (path.rfind(skip, 0) == 0) continue;
    out.insert(path.substr(root.size()) + (it->is_directory() && !it->is_symlink() ? "/" : ""));
  }
  return out;
}

// Every key and value below `path`, as "key" and "key = name: data" lines.
inline void DumpKey(Registry& reg, const std::string& path, std::set<std::string>* out) {
  std::vector<std::pair<std::string, std::string>> values;
  reg.EnumValues(path, &values);
  for (const auto& [name, data] : values) out->insert(path + " = " + name + ": " + data);
  std::vector<std::string> subkeys;
  reg.EnumSubKeys(path, &subkeys);
  for (const std::string& sub : subkeys) {
    const std::string child = path.empty() ? sub : path + "\\" + sub;
    out->insert(child);
    DumpKey(reg, child, out);
  }
}

// The whole machine registry.
inline std::set<std::string> DumpRegistry() {
  std::set<std::string> out;
  Registry machine(kHkeyLocalMachine);
  DumpKey(machine, "", &out);
  return out;
}

}  // namespace orbitane::testing
