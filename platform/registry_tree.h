// In-memory form of one root of the registry store and its text file form.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orbitane {

struct RegistryNode {
  std::string name;
  std::vector<std::pair<std::string, std::string>> values;  // name, data, in creation order
  std::vector<std::unique_ptr<RegistryNode>> subkeys;        // in creation order

  RegistryNode* FindSubkey(const std::string& subName) const;
  RegistryNode* AddSubkey(const std::string& subName);
  bool RemoveSubkey(const std::string& subName);
  // Index of a value, -1 when absent.
  int FindValue(const std::string& valueName) const;
};

// Names compare equal when they have the same length and match after folding A-Z.
bool RegistryNamesEqual(const std::string& a, const std::string& b);

// Components of a key path (backslash-separated, empty components dropped).
std::vector<std::string> SplitRegistryPath(const std::string& path);

// Finds the node at `components` below `root`; null when a level is missing.
RegistryNode* FindRegistryNode(RegistryNode& root, const std::vector<std::string>& components);

// File form: a header line, one "K" line per key (full path, parents first) followed by
// its "V" lines (name TAB data), then an "END" line. Tabs, line ends, backslashes and
// other control characters are escaped.
std::string SerializeRegistry(const RegistryNode& root);
// False when the text is not a complete store file.
bool ParseRegistry(const std::string& text, RegistryNode* root);

}  // namespace orbitane
