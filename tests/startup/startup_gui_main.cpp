// Starts the desktop program in-process, start-up window included: a timer reads the
// window while its modal loop runs and closes it, as a person pressing OK would.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include "shell/desktop/dlg_splash.h"
#include "shell/desktop/main_frame.h"
#include "shell/desktop/message_box.h"
#include "shell/desktop/orbitane_app.h"
#include "tests/startup/startup_gui.h"
#include "tests/update/test_server.h"

// The update server's route the settings name: the answer "UPDATE", unless a test program
// asks for another one.
#ifndef STARTUP_UPDATE_ROUTE
#define STARTUP_UPDATE_ROUTE "/answer/update"
#endif

namespace orbitane {
namespace {

SeenStartupWindow g_seen;
testing::TestServer g_server;

std::string MakeScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orbitane-startup-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return "/tmp/";
  return pattern + "/";
}

const std::string& Scratch() {
  static const std::string folder = MakeScratchFolder();
  return folder;
}

// Reads the start-up window once its page has loaded (or after about 10 s), then closes it.
void LookAtStartupWindow(int& ticks) {
  for (wxWindow* w : wxTopLevelWindows) {
    auto* splash = dynamic_cast<CDlgSplash*>(w);
    if (!splash || !splash->IsModal()) continue;
    if (splash->Browser()->IsBusy() && ++ticks < 100) return;
    g_seen.seen = true;
    g_seen.modal = true;
    auto* frame = wxDynamicCast(wxTheApp->GetTopWindow(), CMainFrame);
    g_seen.mainWindowShown = frame && frame->IsShown();
    g_seen.documentOpen = frame && frame->ActiveDocument();
    g_seen.status = splash->Status();
    g_seen.statusLine = splash->StatusLine()->GetLabel();
    g_seen.linkShown = splash->UpdateLink()->IsShown();
    g_seen.linkUrl = splash->UpdateLink()->GetURL();
    g_seen.startPageAddress = splash->StartPageAddress();
    g_seen.browserUrl = splash->Browser()->GetCurrentURL();
    wxWindow* focus = wxWindow::FindFocus();
    g_seen.focusOnOk = focus && focus->GetId() == wxID_OK;
    splash->EndModal(wxID_OK);
    return;
  }
}

}  // namespace

const SeenStartupWindow& Seen() { return g_seen; }
CMainFrame& Frame() { return *wxStaticCast(wxTheApp->GetTopWindow(), CMainFrame); }
testing::TestServer& Server() { return g_server; }
const std::string& ProgramFolder() {
  static const std::string folder = Scratch() + "program/";
  return folder;
}

}  // namespace orbitane

int main(int argc, char** argv) {
  using namespace orbitane;
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (done at build time, without a display) starts no window.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  setenv("XDG_CONFIG_HOME", (Scratch() + "config").c_str(), 1);
  // Under Xvfb the web engine's accelerated drawing never reaches the screen of a dialog:
  // the pictures the tests copy from the screen need its plain drawing.
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
  if (!g_server.Start()) {
    std::cerr << "the test server did not start\n";
    return 12;
  }
  // The program as installed: its settings file names the update query, the start page,
  // the download page and the installation identifier; its data folder is the build's.
  std::filesystem::create_directories(ProgramFolder());
  std::error_code ignored;
  std::filesystem::create_directory_symlink(std::string(ORBITANE_BIN_DIR) + "data", ProgramFolder() + "data", ignored);
  std::ofstream(ProgramFolder() + "Orbitane.ini")
      << "[Info]\r\nData=data/\r\nUrlCheckVersion1=" << g_server.Url(STARTUP_UPDATE_ROUTE)
      << "\r\nUrlCheckVersion2=" << g_server.Url("/answer/ok") << "\r\nUrlSplash=" << g_server.Url("/hello")
      << "\r\nUrlUpdate=" << g_server.Url("/download") << "\r\nLI=" << kInstallId
      << "\r\nUpdateKeyPrefix=" << kKeyPrefix << "\r\nUpdateKeySuffix=" << kKeySuffix << "\r\n";

  wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg) {
    std::cerr << "wx assertion: " << file << ":" << line << " " << func << " " << cond << " " << msg << "\n";
    ADD_FAILURE() << "wx assertion " << cond << " " << msg;
  });
  auto* app = new COrbitaneApp;
  wxApp::SetInstance(app);
  if (!wxEntryStart(argc, argv)) return 10;
  app->settings.programFolder = ProgramFolder();
  SetMessageBoxHook([](const wxString& text, const wxString&, long) {
    ADD_FAILURE() << "unexpected message box: " << text;
    return wxOK;
  });
  wxGUIEventLoop loop;
  wxEventLoopActivator activate(&loop);
  int ticks = 0;
  wxTimer watcher;
  watcher.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { LookAtStartupWindow(ticks); });
  watcher.Start(100);
  if (!app->CallOnInit()) return 11;
  watcher.Stop();
  Pump(200);

  const int result = RUN_ALL_TESTS();

  if (wxWindow* top = wxTheApp->GetTopWindow()) top->Close(true);
  Pump(100);
  app->OnExit();
  wxEntryCleanup();
  g_server.Stop();
  std::filesystem::remove_all(Scratch(), ignored);
  return result;
}
