#include "shell/desktop/help_window.h"

#include <sys/stat.h>

#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "shell/desktop/message_box.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {
namespace {

CHelpWindow* g_current = nullptr;

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

CHelpWindow::CHelpWindow(wxWindow* parent, const wxString& url)
    : wxDialog(parent, wxID_ANY, Tx(9113), wxDefaultPosition, wxSize(900, 760),
              wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxMINIMIZE_BOX) {
  // The pages load their style sheet and pictures from their own folder only (the web view
  // refuses a page's parent folder), which the manual's layout respects.
  auto* panel = new wxPanel(this);
  browser_ = wxWebView::New(panel, kBrowserId, url);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(browser_, 1, wxEXPAND);
  panel->SetSizer(sizer);
  // Escape closes the window, as it would a dialog.
  wxAcceleratorEntry escape(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE);
  SetAcceleratorTable(wxAcceleratorTable(1, &escape));
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
}

CHelpWindow::~CHelpWindow() {
  if (g_current == this) g_current = nullptr;
}

CHelpWindow* CHelpWindow::Current() { return g_current; }

CHelpWindow* CHelpWindow::Show(wxWindow* parent, const std::string& pagePath) {
  const wxString path = wxString::FromUTF8(pagePath);
  if (!IsRegularFile(pagePath)) {
    ShowWarning(TxFormat(9114, path), parent);
    return nullptr;
  }
  const wxString url = wxFileName::FileNameToURL(wxFileName(path));
  if (!g_current) {
    g_current = new CHelpWindow(parent, url);
    g_current->CentreOnParent();
  } else {
    g_current->browser_->LoadURL(url);
  }
  g_current->wxDialog::Show();
  g_current->Raise();
  return g_current;
}

}  // namespace orbitane
