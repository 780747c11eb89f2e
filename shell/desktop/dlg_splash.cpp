#include "shell/desktop/dlg_splash.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "calculation/settings.h"
#include "shell/desktop/unavailable_page_view.h"
#include "shell/desktop/window_hooks.h"
#include "shell/desktop/wx_text.h"
#include "update/startup_window_content.h"

namespace orbitane {

CDlgSplash::CDlgSplash(wxWindow* parent, int status, const ProgramSettings& settings)
    : wxDialog(parent, wxID_ANY, Tx(kTextStartupCaption)), status_(status) {
  const StartupWindowContent content =
      MakeStartupWindowContent(status, settings.startPageUrl, settings.updatePageUrl, settings.installId);
  startPageAddress_ = content.startPageAddress;

  statusLine_ = new wxStaticText(this, kStatusId, wxString::FromUTF8(content.statusText));
  browser_ = wxWebView::New(this, kBrowserId, wxWebViewDefaultURLStr, wxDefaultPosition,
                            ConvertDialogToPixels(wxSize(302, 133)));
  // An unreachable page, or one the server answers with an error, gives way to the local
  // French page of the data folder, never the engine's own (English) error page.
  ReplaceErrorPages(browser_, settings, kTextStartPageUnavailable);
  if (settings.startPageUrl.empty())
    ShowUnavailablePage(browser_, settings, kTextStartPageUnavailable, PageFailure::kNoAddress);
  else
    browser_->LoadURL(wxString::FromUTF8(startPageAddress_));

  // The link opens its address in the user's web browser by itself. Without an address it
  // has nowhere to go: it is shown, but disabled.
  const wxString url = wxString::FromUTF8(content.updatePageUrl);
  updateLink_ = new wxHyperlinkCtrl(this, kUpdateLinkId, Tx(kTextStartupUpdateLink), url.empty() ? wxString("about:blank") : url);
  updateLink_->Enable(!url.empty());
  updateLink_->Show(content.showUpdateLink);

  about_ = new wxButton(this, kAboutId, Tx(kTextStartupAbout));
  // The same window as the application's About command; until it is installed, the button
  // stays disabled like the frame's.
  about_->Enable(static_cast<bool>(GetAboutWindowRunner()));
  about_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (const AboutWindowRunner& run = GetAboutWindowRunner()) run(this);
  });
  auto* ok = new wxButton(this, wxID_OK, Tx(35001));
  ok->SetDefault();

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(updateLink_, 1, wxALIGN_CENTER_VERTICAL);
  row->Add(about_, 0);
  row->AddStretchSpacer(1);
  row->Add(ok, 0);

  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(statusLine_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  all->Add(browser_, 1, wxEXPAND | wxALL, 10);
  all->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(all);
  CentreOnParent();
  ok->SetFocus();
}

}  // namespace orbitane
