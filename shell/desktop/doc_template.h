// The fields of the document type (string 128): window title, new-file base name, file
// dialog filter, extension and file type names, as the toolkit wants them.
#pragma once

#include <wx/string.h>

namespace orbitane {

// Field n (0 to 6) of the document type string; empty past the last field.
wxString DocumentTypeField(int n);
// "Orbitane Files (*.orbx)|*.orbx" for the file dialogs.
wxString DocumentFileFilter();
// ".orbx".
wxString DocumentExtension();

}  // namespace orbitane
