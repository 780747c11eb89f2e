// Fills the "%s" places of a string-table text, in order, with the given texts. Other '%'
// characters are left alone (a heading such as "% illuminé" has no place to fill).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace orbitane {

std::string FillText(std::string_view text, std::initializer_list<std::string_view> values);
// The string-table text of id, filled.
std::string FillString(int id, std::initializer_list<std::string_view> values);

}  // namespace orbitane
