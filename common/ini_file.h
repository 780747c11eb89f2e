// An INI file held in memory as the list of its lines: read, changed in place and written
// back with every untouched line kept byte for byte (comments and blank lines included).
//
// Names are taken as written (no blanks removed) and compared with A-Z folded to
// lower case. Commented section and key lines ('#' or ';' first) take part like plain
// ones, so SetValue revives a commented-out key in place.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

namespace orbitane {

class CxtIniFile {
 public:
  // LastError values.
  enum Error : uint32_t {
    kOk = 0,
    kEndReached = 1,        // end of the file reached without finding the key
    kNotInSection = 2,      // the next section header was reached
    kOpenFailed = 0x10001,  // Load or Save could not open the file
    kWriteFailed = 0x10002,
    kReadFailed = 0x10003,
    kNoOutput = 0x10004,    // GetValue was given no output string
  };

  enum LineKind : int { kSection = 2, kKey = 3, kOther = 4 };

  struct Line {
    std::string text;      // as read, or as last written by SetValue
    int kind = kOther;
    std::string name;      // section or key name; empty for other lines
    bool commented = false;
    char commentChar = ' ';
    size_t separator = 0;  // key lines: index of the first '=' in text
  };

  CxtIniFile() = default;
  virtual ~CxtIniFile() = default;

  // Settings files are small; a larger file is refused (kReadFailed) rather than read.
  static constexpr size_t kMaxFileBytes = 16u << 20;

  // Replaces the lines with those of the file, each line whole (a UTF-8 byte order mark
  // is skipped and kept for Save). On a failure the earlier lines stay.
  bool Load(const std::string& path);
  // The value of key in the first occurrence of section; empty and false when not found.
  bool GetValue(std::string_view key, std::string_view section, std::string* out);
  // Replaces the key's line, or inserts a new one at the end of the section (appending
  // the section when the file has none).
  bool SetValue(std::string_view key, std::string_view value, std::string_view section);
  // Replaces the file whole (through a flushed temporary file; a link is followed).
  bool Save(const std::string& path);

  uint32_t LastError() const { return lastError_; }
  const std::list<Line>& Lines() const { return lines_; }

  // Classification of one line as read from a file.
  static Line ClassifyLine(std::string text);
  // Equal length and equal characters once A-Z are folded to lower case.
  static bool NamesMatch(std::string_view a, std::string_view b);

 private:
  std::list<Line> lines_;
  bool byteOrderMark_ = false;
  uint32_t lastError_ = kOk;
};

}  // namespace orbitane
