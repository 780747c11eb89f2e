/*
 * Adapts the toolkit's document manager to a program with one document. Files are chosen in its
 * own open dialog, which remembers the last folder, and a path is sent to the first template when
 * no template matches its name.
 */
#include "shell/desktop/orbitane_doc_manager.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "shell/desktop/doc_template.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {

// With at most one document open, the toolkit's manager closes the current document before it
// opens another.
COrbitaneDocManager::COrbitaneDocManager() : wxDocManager(0, true) {
  SetMaxDocsOpen(1);
}

wxDocTemplate* COrbitaneDocManager::SelectDocumentPath(wxDocTemplate** templates, int noTemplates,
                                                       wxString& path, long, bool) {
  // The flags and save arguments go unused. A chosen file always goes to the first template.
  if (noTemplates < 1) return nullptr;
  wxFileDialog dialog(wxTheApp->GetTopWindow(), Tx(9108), GetLastDirectory(), wxString(),
                      DocumentFileFilter(), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return nullptr;
  path = dialog.GetPath();
  SetLastDirectory(wxFileName(path).GetPath());
  return templates[0];
}

wxString COrbitaneDocManager::MakeNewDocumentName() { return Tx(999); }

wxDocTemplate* COrbitaneDocManager::FindTemplateForPath(const wxString& path) {
  if (wxDocTemplate* byName = wxDocManager::FindTemplateForPath(path)) return byName;
  wxList& templates = GetTemplates();
  return templates.IsEmpty() ? nullptr : static_cast<wxDocTemplate*>(templates.GetFirst()->GetData());
}

}  // namespace orbitane
