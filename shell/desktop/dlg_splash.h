// "Orbitane - Démarrage": shown once after the main window with the result of the update
// check, the program's start page and a link to the download page.
#pragma once

#include <string>

#include <wx/dialog.h>

class wxButton;
class wxHyperlinkCtrl;
class wxStaticText;
class wxWebView;

namespace orbitane {

struct ProgramSettings;

class CDlgSplash : public wxDialog {
 public:
  static constexpr int kBrowserId = 1038;
  static constexpr int kAboutId = 1042;
  static constexpr int kStatusId = 1043;
  static constexpr int kUpdateLinkId = 1044;

  // status: the update check's result (0 undetermined, 1 up to date, 2 newer version).
  CDlgSplash(wxWindow* parent, int status, const ProgramSettings& settings);

  int Status() const { return status_; }
  wxStaticText* StatusLine() const { return statusLine_; }
  wxHyperlinkCtrl* UpdateLink() const { return updateLink_; }
  wxButton* AboutButton() const { return about_; }
  wxWebView* Browser() const { return browser_; }
  // The address the browser was asked to show.
  const std::string& StartPageAddress() const { return startPageAddress_; }

 private:
  wxWebView* browser_ = nullptr;
  wxHyperlinkCtrl* updateLink_ = nullptr;
  wxStaticText* statusLine_ = nullptr;
  wxButton* about_ = nullptr;
  int status_ = 0;
  std::string startPageAddress_;
};

}  // namespace orbitane
