/*
 * Answers queries into a version resource held as raw bytes. Each node begins with three
 * little-endian 16-bit words (total length, value length, type, where 1 means text), then a
 * null-terminated UTF-16 key, a value aligned to 4 bytes and children aligned to 4 bytes up to the
 * node's end. QueryValue descends from the root one path component per level; QueryText and
 * QueryFixed decode its bytes as a string or as the fixed version numbers.
 */
#include "update/version_block.h"

#include "common/utf_convert.h"

namespace orbitane {
namespace {

// Byte offsets into the block: begin and end bound the whole node, valueBegin and valueSize its
// value, childrenBegin where a first child would start.
struct Node {
  size_t begin = 0, end = 0;  // the node's bytes
  std::u16string key;
  size_t valueBegin = 0, valueSize = 0;
  bool text = false;
  size_t childrenBegin = 0;
};

// Keys compare as the system's version API compares them: letter case aside.
bool SameKey(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// Rounds up to a multiple of 4: 13 gives 16, 16 stays 16.
size_t Align4(size_t offset) { return (offset + 3) & ~size_t{3}; }

// The caller must already have checked that at + 1 lies within the bytes.
uint16_t Word(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// Reads the node at begin, within limit; false when it does not fit.
bool ReadNode(const std::vector<uint8_t>& b, size_t begin, size_t limit, Node& n) {
  if (begin + 6 > limit) return false;
  const size_t length = Word(b, begin);
  const size_t valueLength = Word(b, begin + 2);
  n.text = Word(b, begin + 4) == 1;
  // A length under 6 cannot hold the header, and a length of 0 would keep the child walk in
  // QueryValue from advancing.
  if (length < 6 || begin + length > limit) return false;
  n.begin = begin;
  n.end = begin + length;
  n.key.clear();
  size_t at = begin + 6;
  // Reads key code units up to the null; no null before the node's end makes the node unreadable.
  for (;; at += 2) {
    if (at + 2 > n.end) return false;
    const uint16_t c = Word(b, at);
    if (c == 0) break;
    n.key += static_cast<char16_t>(c);
  }
  n.valueBegin = Align4(at + 2);
  // Text values count characters, binary ones bytes.
  n.valueSize = n.text ? valueLength * 2 : valueLength;
  // Both clamps keep the value inside the node even when the stated length is too large.
  if (n.valueBegin > n.end) n.valueBegin = n.end;
  if (n.valueSize > n.end - n.valueBegin) n.valueSize = n.end - n.valueBegin;
  // When this lands past end, the child loop in QueryValue does not run.
  n.childrenBegin = Align4(n.valueBegin + n.valueSize);
  return true;
}

}  // namespace

bool VersionBlock::QueryValue(const std::string& path, std::vector<uint8_t>& value, bool& isText) const {
  Node node;
  if (!ReadNode(bytes_, 0, bytes_.size(), node)) return false;
  size_t start = 0;
  // Each backslash-separated component selects one level; leading, repeated and trailing
  // backslashes are skipped, so "\\" alone yields the root's value.
  while (start < path.size()) {
    if (path[start] == '\\') {
      ++start;
      continue;
    }
    size_t stop = path.find('\\', start);
    if (stop == std::string::npos) stop = path.size();
    const std::u16string wanted = Utf8ToUtf16(path.substr(start, stop - start));
    start = stop;
    bool found = false;
    // The first child with a matching key wins; the next child starts at the aligned end of the
    // previous one.
    for (size_t at = node.childrenBegin; at < node.end; ) {
      Node child;
      if (!ReadNode(bytes_, at, node.end, child)) return false;
      if (SameKey(child.key, wanted)) {
        node = child;
        found = true;
        break;
      }
      at = Align4(child.end);
    }
    if (!found) return false;
  }
  isText = node.text;
  value.assign(bytes_.begin() + node.valueBegin, bytes_.begin() + node.valueBegin + node.valueSize);
  return true;
}

bool VersionBlock::QueryText(const std::string& path, std::string& text) const {
  std::vector<uint8_t> value;
  bool isText = false;
  if (!QueryValue(path, value, isText) || !isText) return false;
  std::u16string units;
  // Stops at the first null unit, so the terminator and an odd last byte are dropped.
  for (size_t i = 0; i + 1 < value.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(value[i] | value[i + 1] << 8);
    if (c == 0) break;
    units += c;
  }
  text = Utf16ToUtf8(units);
  return true;
}

bool VersionBlock::QueryFixed(FixedFileVersion& fixed) const {
  std::vector<uint8_t> value;
  bool isText = false;
  // Only the signature word at offset 0 and the version words at offsets 8 and 12 are read.
  if (!QueryValue("\\", value, isText) || value.size() < 52) return false;
  auto dword = [&](size_t at) {
    return uint32_t(value[at]) | uint32_t(value[at + 1]) << 8 | uint32_t(value[at + 2]) << 16 |
           uint32_t(value[at + 3]) << 24;
  };
  if (dword(0) != 0xFEEF04BDu) return false;
  fixed.fileVersionMS = dword(8);
  fixed.fileVersionLS = dword(12);
  return true;
}

}  // namespace orbitane
