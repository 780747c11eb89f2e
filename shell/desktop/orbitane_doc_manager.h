// The document manager of the program: one document at a time, file dialogs with French
// titles and the document type's filter, new documents named "Sans nom".
#pragma once

#include <wx/docview.h>

namespace orbitane {

class COrbitaneDocManager : public wxDocManager {
 public:
  COrbitaneDocManager();

  wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path,
                                    long flags, bool save = false) override;
  wxString MakeNewDocumentName() override;
  // A document is recognised by its content, not by its name: a file named otherwise goes
  // to the document template too, whose reader refuses what is not a document.
  wxDocTemplate* FindTemplateForPath(const wxString& path) override;
};

}  // namespace orbitane
