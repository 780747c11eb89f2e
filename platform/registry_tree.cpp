/*
 * Holds one root as a tree of RegistryNode objects that own their subkeys, with name lookups that
 * ignore the case of A to Z. Converts that tree to and from a line-based text form.
 * SerializeRegistry writes each key's full path, then its values, then its subkeys, depth first,
 * so ParseRegistry can rebuild the tree by requiring every parent to exist before its child. Names
 * and data are escaped so that tabs and line feeds never break the line and field structure.
 */
#include "platform/registry_tree.h"

#include <cstdio>

namespace orbitane {

namespace {

constexpr char kHeader[] = "VELQUOR-REGISTRY 1";
constexpr char kEnd[] = "END";

// Only A to Z fold, so bytes outside ASCII, such as UTF-8 letters, are compared unchanged.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        // Other control bytes become \xHH with two upper-case digits (0x01 gives \x01). Bytes of
        // 0x80 and above pass through as they are.
        if (c < 0x20 || c == 0x7F) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(const std::string& text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      *out += c;
      continue;
    }
    // A lone backslash at the end is an error, and so is any escape letter that Escape does not
    // write.
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case '\\': *out += '\\'; break;
      case 't': *out += '\t'; break;
      case 'n': *out += '\n'; break;
      case 'r': *out += '\r'; break;
      case 'x': {
        // i is at the 'x', so both i+1 and i+2 must lie inside the text for the two hex digits.
        if (i + 2 >= text.size()) return false;
        int hi = HexDigit(text[i + 1]);
        int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        *out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

void SerializeNode(const RegistryNode& node, const std::string& path, std::string* out) {
  // The root node writes no K line and none of its own values; output starts with its subkeys.
  if (!path.empty()) {
    *out += "K\t" + Escape(path) + "\n";
    for (const auto& [name, data] : node.values) *out += "V\t" + Escape(name) + "\t" + Escape(data) + "\n";
  }
  for (const auto& sub : node.subkeys)
    SerializeNode(*sub, path.empty() ? sub->name : path + "\\" + sub->name, out);
}

}  // namespace

bool RegistryNamesEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

RegistryNode* RegistryNode::FindSubkey(const std::string& subName) const {
  for (const auto& sub : subkeys)
    if (RegistryNamesEqual(sub->name, subName)) return sub.get();
  return nullptr;
}

RegistryNode* RegistryNode::AddSubkey(const std::string& subName) {
  // No check for an existing name is made here; each caller in this code looks the name up first
  // so that no duplicate is added.
  subkeys.push_back(std::make_unique<RegistryNode>());
  subkeys.back()->name = subName;
  return subkeys.back().get();
}

bool RegistryNode::RemoveSubkey(const std::string& subName) {
  for (auto it = subkeys.begin(); it != subkeys.end(); ++it) {
    if (RegistryNamesEqual((*it)->name, subName)) {
      // Erasing the unique_ptr destroys the whole subtree below that key.
      subkeys.erase(it);
      return true;
    }
  }
  return false;
}

int RegistryNode::FindValue(const std::string& valueName) const {
  for (size_t i = 0; i < values.size(); ++i)
    if (RegistryNamesEqual(values[i].first, valueName)) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> SplitRegistryPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= lets the loop run once more after a trailing backslash. "A\\B\\" gives A, B and an
  // empty tail that is dropped; "" gives no parts.
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

RegistryNode* FindRegistryNode(RegistryNode& root, const std::vector<std::string>& components) {
  RegistryNode* node = &root;
  for (const auto& part : components) {
    node = node->FindSubkey(part);
    if (node == nullptr) return nullptr;
  }
  return node;
}

std::string SerializeRegistry(const RegistryNode& root) {
  std::string out = std::string(kHeader) + "\n";
  SerializeNode(root, {}, &out);
  out += std::string(kEnd) + "\n";
  return out;
}

bool ParseRegistry(const std::string& text, RegistryNode* root) {
  root->values.clear();
  root->subkeys.clear();
  RegistryNode* current = nullptr;
  bool header = false;
  bool ended = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) return false;  // every line ends with a line feed
    std::string line = text.substr(pos, eol - pos);
    pos = eol + 1;
    // Any line after END, even an empty one, makes the text invalid.
    if (ended) return false;
    if (!header) {
      if (line != kHeader) return false;
      header = true;
      continue;
    }
    if (line == kEnd) {
      ended = true;
      continue;
    }
    // Each body line is a one-letter tag followed by a tab, so an empty line fails here.
    if (line.size() < 2 || line[1] != '\t') return false;
    if (line[0] == 'K') {
      std::string path;
      if (!Unescape(line.substr(2), &path)) return false;
      auto parts = SplitRegistryPath(path);
      if (parts.empty()) return false;
      RegistryNode* parent = root;
      for (size_t i = 0; i + 1 < parts.size(); ++i) {
        parent = parent->FindSubkey(parts[i]);
        if (parent == nullptr) return false;  // parents come first
      }
      // A key path that repeats an earlier one, compared without case, fails rather than merging
      // the two.
      if (parent->FindSubkey(parts.back()) != nullptr) return false;
      current = parent->AddSubkey(parts.back());
    } else if (line[0] == 'V') {
      // A V line belongs to the key of the latest K line; one that comes before any K line has no
      // key.
      if (current == nullptr) return false;
      // The name ends at the first tab after the tag, and the data is the rest of the line; a name
      // written by Escape holds no raw tab.
      size_t tab = line.find('\t', 2);
      if (tab == std::string::npos) return false;
      std::string name, data;
      if (!Unescape(line.substr(2, tab - 2), &name) || !Unescape(line.substr(tab + 1), &data)) return false;
      // A value name that repeats within a key, compared without case, fails.
      if (current->FindValue(name) >= 0) return false;
      current->values.emplace_back(std::move(name), std::move(data));
    } else {
      return false;
    }
  }
  // Text that ends before END is invalid, including an empty file, which is not treated like a
  // missing one.
  return header && ended;
}

}  // namespace orbitane
