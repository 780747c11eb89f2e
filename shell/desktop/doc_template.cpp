/*
 * Splits string 128 into newline-separated fields and builds the file extension and file-dialog
 * filter from fields 4 and 3.
 */
#include "shell/desktop/doc_template.h"

#include <wx/tokenzr.h>

#include "shell/desktop/wx_text.h"

namespace orbitane {

wxString DocumentTypeField(int n) {
  const wxArrayString fields = wxSplit(Tx(128), '\n', '\0');
  return n >= 0 && static_cast<size_t>(n) < fields.size() ? fields[static_cast<size_t>(n)] : wxString();
}

wxString DocumentExtension() { return DocumentTypeField(4); }

wxString DocumentFileFilter() { return DocumentTypeField(3) + "|*" + DocumentExtension(); }

}  // namespace orbitane
