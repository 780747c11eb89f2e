// Texts of the string table as toolkit strings (the table is UTF-8).
#pragma once

#include <wx/string.h>

#include "calculation/text_fill.h"
#include "common/string_table.h"

namespace orbitane {

inline wxString Tx(int id) { return wxString::FromUTF8(LoadString(id)); }

// A text of the table with its single "%s" replaced by a value.
inline wxString TxFormat(int id, const wxString& value) {
  return wxString::FromUTF8(FillString(id, {value.utf8_string()}));
}

}  // namespace orbitane
