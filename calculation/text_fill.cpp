/*
 * Replaces each "%s" with the next value, left to right; once the values run out, later "%s"
 * places are copied as written, and surplus values are ignored.
 */
#include "calculation/text_fill.h"

#include "common/string_table.h"

namespace orbitane {

std::string FillText(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(text.size() + 32);
  auto next = values.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && next != values.end()) {
      out += *next++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string FillString(int id, std::initializer_list<std::string_view> values) {
  return FillText(LoadString(id), values);
}

}  // namespace orbitane
