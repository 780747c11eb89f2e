// An HTTP header list: the headers a request sends, or those parsed from an answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbitane {

class CxHttpHeaders {
 public:
  struct SHeader {
    std::string name;
    std::string value;
  };

  CxHttpHeaders() = default;
  virtual ~CxHttpHeaders() = default;

  void Clear();
  // Appends a header; a name that is a standard one (letter case aside) takes its standard
  // spelling.
  void Add(std::string_view name, std::string_view value);
  // Replaces the list with the headers of a raw block: the first line is the request or
  // status line, then "name: value" lines, each ending with CR LF.
  void Parse(std::string_view raw);
  // Value of the first header of that name (letter case aside); false (out emptied) if none.
  bool GetValue(std::string_view name, std::string& out) const;
  // The value read as an unsigned number in that base (0: decimal, "0x" hexadecimal,
  // leading 0 octal); false when missing or not a number.
  bool GetNumber(std::string_view name, uint64_t& out, int base) const;
  // First line and CR LF (when there is one), then "name: value" lines joined by CR LF,
  // with no line end after the last.
  std::string ToString() const;

  const std::vector<SHeader>& Headers() const { return headers_; }
  const std::string& FirstLine() const { return firstLine_; }
  void SetFirstLine(std::string line) { firstLine_ = std::move(line); }

 private:
  std::vector<SHeader> headers_;
  std::string firstLine_;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace orbitane
