// "À propos de Orbitane" and its "Crédits" window.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxHyperlinkCtrl;
class wxWebView;

namespace orbitane {

struct ProgramSettings;

// The application's icon in the data folder (48 pixels, the one of the desktop's theme).
inline constexpr char kApplicationIconName[] = "orbitane-48.png";
wxBitmap ApplicationIcon(const ProgramSettings& settings);

class CDlgAbout : public wxDialog {
 public:
  static constexpr int kLinkId = 1040;
  static constexpr int kCreditsId = 1041;
  static constexpr int kIconId = 1045;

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
