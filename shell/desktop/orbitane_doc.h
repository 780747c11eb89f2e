// The document: one parameter record, stored in .orbx files. Every change of the record
// marks the document as modified, so a document the user worked on is never dropped
// without being asked.
#pragma once

#include <wx/docview.h>

#include "calculation/doc_param.h"

namespace orbitane {

class COrbitaneDoc : public wxDocument {
 public:
  COrbitaneDoc() = default;

  // Replaces the record; a real change marks the document as modified.
  void SetParameters(const COrbitaneDocParam& changed);

  bool OnNewDocument() override;
  bool OnOpenDocument(const wxString& file) override;
  bool OnSaveModified() override;
  bool SaveAs() override;

  COrbitaneDocParam parameters;

 protected:
  bool DoOpenDocument(const wxString& file) override;
  bool DoSaveDocument(const wxString& file) override;

 private:
  // Brings the view in line with the record (ribbon and page).
  void RefreshViews();

  wxDECLARE_DYNAMIC_CLASS(COrbitaneDoc);
};

}  // namespace orbitane
