/*
 * Keeps an INI file as a list of classified lines. Load reads each line through CxtTextFile and
 * classifies it as section, key or other. GetValue and SetValue walk that list in order, tracking
 * whether they are inside the wanted section. SetValue rewrites or inserts lines in place, so Save
 * writes back every other line unchanged. Every public call records its outcome in lastError_.
 */
#include "common/ini_file.h"

#include "common/text_file.h"

namespace orbitane {
namespace {

// Only A-Z are folded; every other byte, UTF-8 ones included, must match exactly.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool CxtIniFile::NamesMatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// A leading '#' or ';' is remembered and skipped before classifying, so commented lines still get
// a kind and a name. For example "; x=1" has offset 1 and '=' at 3, so it becomes a key named "
// x", blank kept.
CxtIniFile::Line CxtIniFile::ClassifyLine(std::string text) {
  Line line;
  line.text = std::move(text);
  const std::string& t = line.text;
  size_t offset = 0;
  if (!t.empty() && (t[0] == '#' || t[0] == ';')) {
    line.commented = true;
    line.commentChar = t[0];
    offset = 1;
  }
  // Anything shorter than two characters after the comment mark stays kOther, e.g. "#a" or "=".
  if (t.size() < offset + 2) return line;
  // A header must end the line with ']': "[a] x=1" is not a section and is classified as a key
  // line instead.
  if (t[offset] == '[' && t.back() == ']') {
    line.kind = kSection;
    line.name = t.substr(offset + 1, t.size() - offset - 2);
    return line;
  }
  const size_t eq = t.find('=');
  if (eq != std::string::npos && eq >= offset) {
    line.kind = kKey;
    line.separator = eq;
    line.name = t.substr(offset, eq - offset);
  }
  return line;
}

bool CxtIniFile::Load(const std::string& path) {
  CxtTextFile file;
  if (!file.Open(path, OpenRead | ShareRead)) {
    lastError_ = kOpenFailed;
    return false;
  }
  // Lines are cleared only once the file is open, so an open failure keeps what was loaded before.
  lines_.clear();
  std::string text;
  for (;;) {
    const int rc = file.ReadLine(text);
    if (rc == CxtTextFile::kEndOfFile) break;
    if (rc != CxtTextFile::kLineRead) {
      lastError_ = kReadFailed;
      return false;
    }
    lines_.push_back(ClassifyLine(text));
  }
  file.Close();
  lastError_ = kOk;
  return true;
}

// Keys before the first header are never matched, since inside starts false. The value runs from
// the first non-blank after '=' to the end of the line, so "k =  v " gives "v ".
bool CxtIniFile::GetValue(std::string_view key, std::string_view section, std::string* out) {
  if (out == nullptr) {
    lastError_ = kNoOutput;
    return false;
  }
  out->clear();
  bool inside = false;
  for (const Line& line : lines_) {
    if (line.kind == kSection) {
      // Only the first occurrence of the section counts: any later header ends the search.
      if (inside) {
        lastError_ = kNotInSection;
        return false;
      }
      inside = NamesMatch(line.name, section);
    } else if (line.kind == kKey && inside && NamesMatch(line.name, key)) {
      const size_t start = line.text.find_first_not_of(" \t", line.separator + 1);
      // When only blanks follow '=', out stays empty but the key still counts as found.
      if (start != std::string::npos) *out = line.text.substr(start);
      lastError_ = kOk;
      return true;
    }
  }
  lastError_ = kEndReached;
  return false;
}

// A found key line is rewritten as plain "key=value", dropping its comment mark and original
// spacing. A new key goes just before the next header, after any blank or comment lines ending the
// section. For example, with "[a]", "x=1", "", "[b]", setting y in a inserts "y=1" between "" and
// "[b]".
bool CxtIniFile::SetValue(std::string_view key, std::string_view value,
                          std::string_view section) {
  const std::string newText = std::string(key) + "=" + std::string(value);
  bool inside = false;
  auto insertAt = lines_.end();
  for (auto it = lines_.begin(); it != lines_.end(); ++it) {
    Line& line = *it;
    if (line.kind == kSection) {
      if (inside) {
        insertAt = it;
        break;
      }
      inside = NamesMatch(line.name, section);
    } else if (line.kind == kKey && inside && NamesMatch(line.name, key)) {
      line.text = newText;
      line.name = std::string(key);
      line.separator = key.size();
      line.commented = false;
      line.commentChar = ' ';
      lastError_ = kOk;
      return true;
    }
  }
  // Inside is still true here when the section was the last one in the file; then insertAt stays
  // end() and the key is appended after it.
  if (!inside) {
    Line header;
    header.text = "[" + std::string(section) + "]";
    header.kind = kSection;
    header.name = std::string(section);
    lines_.push_back(std::move(header));
    insertAt = lines_.end();
  }
  Line keyLine;
  keyLine.text = newText;
  keyLine.kind = kKey;
  keyLine.name = std::string(key);
  keyLine.separator = key.size();
  lines_.insert(insertAt, std::move(keyLine));
  lastError_ = kOk;
  return true;
}

bool CxtIniFile::Save(const std::string& path) {
  CxtTextFile file;
  // Truncate empties the file on open, so the lines are written over nothing left from before.
  if (!file.Open(path, OpenWrite | OpenAlways | Truncate)) {
    lastError_ = kOpenFailed;
    return false;
  }
  for (const Line& line : lines_) {
    if (file.WriteLine(line.text) != 0) {
      lastError_ = kWriteFailed;
      return false;
    }
  }
  // A failed close means buffered lines never reached the disk: that is a write failure.
  if (!file.Close()) {
    lastError_ = kWriteFailed;
    return false;
  }
  lastError_ = kOk;
  return true;
}

}  // namespace orbitane
