/*
 * Keeps the document's parameter record in step with its file and its views. A new document resets
 * the record and an opened one loads it, and in both cases every COrbitaneView is then refreshed.
 * Saving writes the record back. When a load or save fails, a warning box names the problem, and
 * false goes back to the toolkit's document framework, which calls these overrides.
 */
#include "shell/desktop/orbitane_doc.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "calculation/doc_file.h"
#include "shell/desktop/doc_template.h"
#include "shell/desktop/message_box.h"
#include "shell/desktop/orbitane_view.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {

wxIMPLEMENT_DYNAMIC_CLASS(COrbitaneDoc, wxDocument);

// Equal records do not mark the document as modified, so setting the same values again raises no
// save question on close.
void COrbitaneDoc::SetParameters(const COrbitaneDocParam& changed) {
  if (changed == parameters) return;
  parameters = changed;
  Modify(true);
}

void COrbitaneDoc::RefreshViews() {
  for (wxView* view : GetViewsVector())
    if (auto* page = dynamic_cast<COrbitaneView*>(view)) page->InitialUpdate();
}

bool COrbitaneDoc::OnNewDocument() {
  if (!wxDocument::OnNewDocument()) return false;
  SetTitle(Tx(999));
  parameters.ResetParameters();
  RefreshViews();
  return true;
}

bool COrbitaneDoc::OnOpenDocument(const wxString& file) {
  if (!wxDocument::OnOpenDocument(file)) {
    // The previous document is already closed: the window goes on with a new one.
    wxDocManager* manager = GetDocumentManager();
    // The queued call runs later from the event loop and uses only the manager. It makes a new
    // document only when none remains open.
    wxTheApp->CallAfter([manager] {
      if (manager->GetDocumentsVector().empty()) manager->CreateNewDocument();
    });
    return false;
  }
  RefreshViews();
  return true;
}

bool COrbitaneDoc::DoOpenDocument(const wxString& file) {
  int32_t versionRead = 0;
  const std::string path = file.utf8_string();
  const DocFileStatus status = LoadDocumentFile(path, parameters, &versionRead);
  if (status == DocFileStatus::Ok) return true;
  ShowWarning(wxString::FromUTF8(DocFileMessage(status, path, versionRead)), GetDocumentWindow());
  return false;
}

bool COrbitaneDoc::DoSaveDocument(const wxString& file) {
  const std::string path = file.utf8_string();
  const DocFileStatus status = SaveDocumentFile(path, parameters);
  if (status == DocFileStatus::Ok) return true;
  ShowWarning(wxString::FromUTF8(DocFileMessage(status, path)), GetDocumentWindow());
  return false;
}

// wxYES saves, and the save's result decides whether closing goes on. wxNO clears the modified
// flag so the document closes unsaved. Cancel returns false and stops the close.
bool COrbitaneDoc::OnSaveModified() {
  if (!IsModified()) return true;
  const int answer = ShowMessageBox(TxFormat(9101, GetUserReadableName()), wxTheApp->GetAppDisplayName(),
                                    wxYES_NO | wxCANCEL | wxICON_QUESTION, GetDocumentWindow());
  if (answer == wxYES) return Save();
  if (answer == wxNO) {
    Modify(false);
    return true;
  }
  return false;
}

bool COrbitaneDoc::SaveAs() {
  wxFileName current(GetFilename());
  // The dialog opens on the current file's folder and name. An unsaved document is offered its
  // readable name followed by the document extension.
  wxFileDialog dialog(GetDocumentWindow(), Tx(9109), current.GetPath(),
                      current.HasName() ? current.GetFullName() : GetUserReadableName() + DocumentExtension(),
                      DocumentFileFilter(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialog.ShowModal() != wxID_OK) return false;
  wxFileName chosen(dialog.GetPath());
  // Mid(1) drops the extension's first character, because SetExt puts in the separator itself.
  if (!chosen.HasExt()) chosen.SetExt(DocumentExtension().Mid(1));
  // Title and file name change only after a successful save, so a failed save leaves the document
  // named as before.
  if (!OnSaveDocument(chosen.GetFullPath())) return false;
  SetTitle(chosen.GetFullName());
  SetFilename(chosen.GetFullPath(), true);
  return true;
}

}  // namespace orbitane
