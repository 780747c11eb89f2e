// "À propos de Orbitane" and its "Crédits" window.
#pragma once

#include <wx/dialog.h>

class wxHyperlinkCtrl;
class wxWebView;

namespace orbitane {

class CDlgAbout : public wxDialog {
 public:
  static constexpr int kLinkId = 1040;
  static constexpr int kCreditsId = 1041;

  explicit CDlgAbout(wxWindow* parent);
  wxHyperlinkCtrl* Link() const { return link_; }

 private:
  wxHyperlinkCtrl* link_ = nullptr;
};

// Shows the credits page of the data folder.
class CDlgCredits : public wxDialog {
 public:
  static constexpr int kBrowserId = 1038;

  explicit CDlgCredits(wxWindow* parent);
  wxWebView* Browser() const { return browser_; }

 private:
  wxWebView* browser_ = nullptr;
};

}  // namespace orbitane
