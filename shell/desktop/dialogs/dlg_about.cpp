/*
 * Builds the About dialog and its credits window. The About dialog shows the application icon,
 * three fixed texts, a link to the product page and a Credits button that opens CDlgCredits
 * modally above it. The credits window shows a local HTML file in a web view, with a replacement
 * page when the file is absent or its loading fails. OkRow gives both dialogs the same bottom row:
 * an optional button at the left, a stretch, then the default OK button.
 */
#include "shell/desktop/dialogs/dlg_about.h"

#include <sys/stat.h>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "calculation/dialog_about.h"
#include "shell/desktop/orbitane_app.h"
#include "shell/desktop/ribbon_icons.h"
#include "shell/desktop/unavailable_page_view.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {
namespace {

// The OK button uses wxID_OK, so the dialog closes on it without a handler of its own.
wxSizer* OkRow(wxDialog* dialog, wxButton* left) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  if (left) row->Add(left, 0);
  row->AddStretchSpacer();
  auto* ok = new wxButton(dialog, wxID_OK, Tx(35001));
  ok->SetDefault();
  row->Add(ok, 0);
  return row;
}

}  // namespace

wxBitmap ApplicationIcon(const ProgramSettings& settings) {
  // The program's own icon, as the desktop shows it; a picture drawn here when it is missing.
  const wxString file = wxString::FromUTF8(settings.PageDataFolder() + kApplicationIconName);
  wxBitmap icon;
  // Readability is tested first so that a missing file never reaches LoadFile and goes straight to
  // the drawn icon.
  if (wxFileName::IsFileReadable(file) && icon.LoadFile(file, wxBITMAP_TYPE_PNG) && icon.IsOk()) return icon;
  // The drawn fallback is 48 pixels, the same size as the icon file.
  return BodyIcon(3, 48);
}

CDlgAbout::CDlgAbout(wxWindow* parent) : wxDialog(parent, wxID_ANY, Tx(35160)) {
  const std::string url = ProductPageUrl(TheApp().settings);
  // Without the setting the link has nowhere to go: it is shown, but disabled.
  link_ = new wxHyperlinkCtrl(this, kLinkId, Tx(35164), url.empty() ? wxString("about:blank") : wxString::FromUTF8(url));
  link_->Enable(!url.empty());
  auto* credits = new wxButton(this, kCreditsId, Tx(35165));
  // The credits dialog lives on the stack and is shown modally, so it is destroyed when the
  // handler returns.
  credits->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    CDlgCredits dialog(this);
    dialog.ShowModal();
  });

  auto* texts = new wxBoxSizer(wxVERTICAL);
  for (int id : {35161, 35162, 35163}) texts->Add(new wxStaticText(this, wxID_ANY, Tx(id)), 0, wxBOTTOM, 4);
  texts->Add(link_, 0, wxTOP, 4);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(new wxStaticBitmap(this, kIconId, ApplicationIcon(TheApp().settings)), 0, wxRIGHT, 14);
  top->Add(texts, 1);

  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(top, 1, wxEXPAND | wxALL, 12);
  all->Add(OkRow(this, credits), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  SetSizerAndFit(all);
  CentreOnParent();
  // Focus goes to OK, so the keyboard can close the dialog at once.
  FindWindow(wxID_OK)->SetFocus();
}

CDlgCredits::CDlgCredits(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Tx(35165), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  // A missing page gives way to the local French page, never the engine's own error page.
  const ProgramSettings& settings = TheApp().settings;
  const std::string path = CreditsPagePath(settings);
  struct stat st {};
  // stat with S_ISREG accepts only a regular file, so a directory at that path counts as missing.
  const bool present = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  const wxString page =
      present ? wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(path))) : wxString(wxWebViewDefaultURLStr);
  browser_ = wxWebView::New(this, kBrowserId, page, wxDefaultPosition, ConvertDialogToPixels(wxSize(302, 147)));
  // Error pages are replaced before anything loads, so a file that exists but fails to load also
  // gets the local page.
  ReplaceErrorPages(browser_, settings, kTextCreditsUnavailable);
  if (!present) ShowUnavailablePage(browser_, settings, kTextCreditsUnavailable, PageFailure::kFileMissing);
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(browser_, 1, wxEXPAND | wxALL, 10);
  all->Add(OkRow(this, nullptr), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(all);
  CentreOnParent();
}

}  // namespace orbitane
