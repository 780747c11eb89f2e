// "Aide d'Orbitane": the user's manual of the data folder in a modeless, resizable window
// with a web view beside the main window (one such window; asking again brings it to the
// front and shows the page asked for).
#pragma once

#include <string>

#include <wx/dialog.h>

class wxWebView;

namespace orbitane {

class CHelpWindow : public wxDialog {
 public:
  static constexpr int kBrowserId = 1039;

  // Opens the page (a file of the data folder) in the help window, made if needed. A missing
  // page is reported ("Le manuel d'Orbitane est introuvable") and no window is made; then
  // nullptr.
  static CHelpWindow* Show(wxWindow* parent, const std::string& pagePath);
  // The help window open now, if any.
  static CHelpWindow* Current();

  wxWebView* Browser() const { return browser_; }

  ~CHelpWindow() override;

 private:
  CHelpWindow(wxWindow* parent, const wxString& url);

  wxWebView* browser_ = nullptr;
};

}  // namespace orbitane
