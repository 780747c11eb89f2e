// The start-up sequence (update check before any window, main window, then the start-up
// window) and the start-up window for each answer of the update server.
#include <fstream>
#include <memory>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "common/string_table.h"
#include "shell/desktop/dlg_splash.h"
#include "shell/desktop/main_frame.h"
#include "shell/desktop/orbitane_app.h"
#include "shell/desktop/window_hooks.h"
#include "tests/startup/startup_gui.h"
#include "tests/update/test_server.h"
#include "update/downloader.h"
#include "update/update_check.h"
#include "update/version_info.h"

namespace orbitane {
namespace {

wxString Text(int id) { return wxString::FromUTF8(LoadString(id)); }

std::string Get(const std::string& url) {
  CxDownloaderWithInternetExplorer d;
  d.keepInMemory = true;
  return d.Download(url, "GET", nullptr) ? d.GetResponseText() : std::string("(failed)");
}

TEST(StartupSequence, AsksTheServerThenShowsTheStartupWindowModallyAfterTheMainWindow) {
  EXPECT_EQ(TheApp().updateStatus, kNewerVersion);
  // The query carried the version of the program's own resource and its key.
  const std::string version = CVersionInfo().GetFileVersion();
  EXPECT_EQ(version, "0.2.0.0");
  EXPECT_EQ(Get(Server().Url("/lastquery")),
            "version=0.2.0.0&key=" + ComputeUpdateKey(version, {kKeyPrefix, kKeySuffix}));

  const SeenStartupWindow& seen = Seen();
  ASSERT_TRUE(seen.seen) << "the start-up window was not shown";
  EXPECT_TRUE(seen.modal);
  EXPECT_TRUE(seen.mainWindowShown);
  EXPECT_TRUE(seen.documentOpen);
  EXPECT_EQ(seen.status, kNewerVersion);
  EXPECT_EQ(seen.statusLine, Text(31903));
  EXPECT_TRUE(seen.linkShown);
  EXPECT_EQ(seen.linkUrl, Server().Url("/download"));
  EXPECT_EQ(seen.startPageAddress, Server().Url("/hello") + "?li=" + kInstallId);
  EXPECT_EQ(seen.browserUrl, wxString::FromUTF8(seen.startPageAddress));
  EXPECT_TRUE(seen.focusOnOk);
  // The closed window is gone; the main window runs on.
  for (wxWindow* w : wxTopLevelWindows) EXPECT_EQ(dynamic_cast<CDlgSplash*>(w), nullptr);
}

// The status line and the update link for each answer of the update server.
TEST(StartupWindow, ShowsEachAnswerOfTheUpdateServer) {
  const std::string ini = ProgramFolder() + "Orbitane.ini";
  struct Case {
    std::string queryUrl;
    int status;
    int text;
    bool link;
  } cases[] = {
      {Server().Url("/answer/ok"), kUpToDate, 31902, false},
      {Server().Url("/answer/update03"), kNewerVersion, 31903, true},
      {Server().Url("/answer/other"), kUpdateUndetermined, 31901, true},
      {Server().Url("/notfound"), kUpdateUndetermined, 31901, true},
      {"", kUpdateUndetermined, 31901, true},  // no address: nothing is sent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queryUrl);
    const int status = CheckForUpdate(c.queryUrl, ini);
    EXPECT_EQ(status, c.status);
    CDlgSplash splash(&Frame(), status, TheApp().settings);
    splash.Show();
    Pump(50);
    EXPECT_EQ(splash.GetTitle(), Text(31910));
    EXPECT_EQ(splash.StatusLine()->GetLabel(), Text(c.text));
    EXPECT_EQ(splash.UpdateLink()->IsShown(), c.link);
    EXPECT_EQ(splash.UpdateLink()->GetLabel(), Text(31913));
    EXPECT_EQ(splash.UpdateLink()->GetURL(), Server().Url("/download"));
    EXPECT_TRUE(splash.UpdateLink()->IsEnabled());
    EXPECT_EQ(splash.AboutButton()->GetLabel(), Text(31912));
    splash.Hide();
  }
}

TEST(StartupWindow, WithoutSettingsAsksForTheBareQueryAndDisablesTheLink) {
  ProgramSettings none;
  CDlgSplash splash(&Frame(), kUpdateUndetermined, none);
  EXPECT_EQ(splash.StartPageAddress(), "?li=");
  EXPECT_EQ(splash.StatusLine()->GetLabel(), Text(31901));
  EXPECT_TRUE(splash.UpdateLink()->IsShown());
  EXPECT_FALSE(splash.UpdateLink()->IsEnabled());  // nowhere to go
}

TEST(StartupWindow, AboutButtonRunsTheApplicationsAboutWindow) {
  const AboutWindowRunner previous = GetAboutWindowRunner();
  wxWindow* parentSeen = nullptr;
  int runs = 0;
  SetAboutWindowRunner([&](wxWindow* parent) {
    parentSeen = parent;
    ++runs;
  });
  {
    CDlgSplash splash(&Frame(), kUpToDate, TheApp().settings);
    ASSERT_TRUE(splash.AboutButton()->IsEnabled());
    wxCommandEvent click(wxEVT_BUTTON, CDlgSplash::kAboutId);
    click.SetEventObject(splash.AboutButton());
    splash.AboutButton()->ProcessWindowEvent(click);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(parentSeen, &splash);
  }
  // Until the About window is installed, the button cannot be pressed.
  SetAboutWindowRunner(nullptr);
  {
    CDlgSplash splash(&Frame(), kUpToDate, TheApp().settings);
    EXPECT_FALSE(splash.AboutButton()->IsEnabled());
  }
  SetAboutWindowRunner(previous);
}

}  // namespace
}  // namespace orbitane
