#include "calculation/text_elide.h"

#include <vector>

namespace orbitane {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::string ElideLongRuns(std::string_view utf8, size_t maxRun) {
  constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …
  if (maxRun < 3) maxRun = 3;
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    if (IsBlank(utf8[i])) {
      out += utf8[i++];
      continue;
    }
    size_t end = i;
    while (end < utf8.size() && !IsBlank(utf8[end])) ++end;
    // Byte offsets of the run's characters.
    std::vector<size_t> starts;
    for (size_t k = i; k < end; ++k)
      if (StartsCharacter(utf8[k])) starts.push_back(k);
    if (starts.size() <= maxRun) {
      out.append(utf8.substr(i, end - i));
    } else {
      // A third at the start, the rest at the end (the file name), the ellipsis between.
      const size_t head = (maxRun - 1) / 3, tail = maxRun - 1 - head;
      out.append(utf8.substr(i, starts[head] - i));
      out.append(kEllipsis);
      const size_t from = starts[starts.size() - tail];
      out.append(utf8.substr(from, end - from));
    }
    i = end;
  }
  return out;
}

}  // namespace orbitane
