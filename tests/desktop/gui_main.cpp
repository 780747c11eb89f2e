// Starts the desktop program in-process for the GUI tests. Besides the test run, the binary
// has two modes used by the tests themselves and by the documentation:
//   ORBITANE_GUI_PHASE=store-look|check-look with ORBITANE_GUI_LOOK=<n>: one start of the
//     program that selects a style, or checks the style it started with (restart test);
//   ORBITANE_SCREENSHOT=<file.png>: computes a series and saves the main window; with
//     ORBITANE_SCREENSHOT_SCENE=chart, the Sun's altitude and azimuth over a day with its
//     rise and set, in a taller window, so that the page shows its chart (README).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dcscreen.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/stopwatch.h>
#include <wx/webview.h>

#include "calculation/doc_param.h"
#include "shell/desktop/main_frame.h"
#include "shell/desktop/message_box.h"
#include "shell/desktop/orbitane_app.h"
#include "shell/desktop/orbitane_doc.h"
#include "shell/desktop/orbitane_view.h"
#include "tests/desktop/gui_harness.h"

namespace orbitane {
namespace {

std::vector<ShownBox> g_boxes;
int g_answer = wxNO;

std::string MakeScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orbitane-gui-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return "/tmp/";
  return pattern + "/";
}

}  // namespace

const std::string& ScratchFolder() {
  static const std::string folder = MakeScratchFolder();
  return folder;
}

CMainFrame& Frame() { return *wxStaticCast(wxTheApp->GetTopWindow(), CMainFrame); }
COrbitaneDoc* Doc() { return Frame().ActiveDocument(); }
COrbitaneView* View() { return Frame().ActiveView(); }

void ChooseInList(int commandId, int position) {
  wxChoice* list = Frame().RibbonChoice(commandId);
  ASSERT_NE(list, nullptr);
  list->SetSelection(position);
  wxCommandEvent event(wxEVT_CHOICE, commandId);
  event.SetEventObject(list);
  event.SetInt(position);
  list->GetEventHandler()->ProcessEvent(event);
}

void ClickRibbonButton(int commandId) {
  wxRibbonButtonBar* bar = Frame().RibbonButtons(commandId);
  ASSERT_NE(bar, nullptr);
  wxRibbonButtonBarEvent event(wxEVT_RIBBONBUTTONBAR_CLICKED, commandId, bar,
                               bar->GetItemById(commandId));
  bar->ProcessWindowEvent(event);
}

void SendMenuCommand(int commandId) {
  wxCommandEvent event(wxEVT_MENU, commandId);
  Frame().ProcessWindowEvent(event);
}

std::vector<ShownBox> TakeShownBoxes() { return std::exchange(g_boxes, {}); }
void AnswerBoxesWith(int answer) { g_answer = answer; }

void StartNewDocument() {
  AnswerBoxesWith(wxNO);
  SendMenuCommand(wxID_NEW);
  Pump();
  TakeShownBoxes();
}

std::string PageFileText() {
  std::ifstream in(View()->PagePath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {

// One start of the program for the restart test: exit code 0 when it went as asked.
int RunLookPhase(const std::string& phase, int look) {
  if (phase == "store-look") {
    SendMenuCommand(look);
    return CMainFrame::ApplicationLook() == look ? 0 : 2;
  }
  if (phase == "check-look") return CMainFrame::ApplicationLook() == look ? 0 : 3;
  if (phase == "check-document") {
    // The document named on the command line is open (look: the time scale expected), and
    // as many message boxes were shown as ORBITANE_GUI_BOXES says.
    const char* boxes = std::getenv("ORBITANE_GUI_BOXES");
    if (!Doc() || Doc()->parameters.timeScale != look) return 5;
    if (TakeShownBoxes().size() != static_cast<size_t>(std::atoi(boxes ? boxes : "0"))) return 6;
    return Frame().IsShown() ? 0 : 7;
  }
  return 4;
}

// Computes a short series and saves the main window as it stands on the screen.
int TakeScreenshot(const std::string& path) {
  const char* scene = std::getenv("ORBITANE_SCREENSHOT_SCENE");
  const bool chart = scene && std::string(scene) == "chart";
  Frame().SetSize(1240, chart ? 1560 : 1060);
  Frame().Raise();
  Pump(500);
  COrbitaneDocParam p = Doc()->parameters;
  p.iteration.count = 6;
  p.iteration.step = 4;
  p.iteration.unit = 3;  // hours
  p.epoch = {2026, 12, 15, 20, 0, 0, 0, 1};
  if (chart) {
    p.bodyKind = kBodyKindSolarSystem;
    p.bodyId = kBodySun;
    p.centre = kCentreTopocentric;
    p.coordinateType = kCoordHorizontal;
    p.coordinateSystem = kSystemApparent;
    p.timeScale = kScaleUtc;
    p.computedValues.riseTransitSet = 1;
    p.iteration.count = 9;
    p.iteration.step = 3;
    p.epoch = {2026, 12, 21, 0, 0, 0, 0, 1};
  }
  Doc()->SetParameters(p);
  Frame().SyncRibbonFromDocument();
  for (int i = 0; i < 3; ++i) ClickRibbonButton(kCmdCalculate);
  Pump(6000);
  wxScreenDC screen;
  const wxRect rect = Frame().GetScreenRect();
  wxBitmap shot(rect.width, rect.height);
  {
    wxMemoryDC dc(shot);
    dc.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
  }
  return shot.SaveFile(path, wxBITMAP_TYPE_PNG) ? 0 : 5;
}

}  // namespace
}  // namespace orbitane

int main(int argc, char** argv) {
  using namespace orbitane;
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests (done at build time, without a display) starts no window.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const char* phase = std::getenv("ORBITANE_GUI_PHASE");
  const char* screenshot = std::getenv("ORBITANE_SCREENSHOT");
  // The tests keep their per-user settings to themselves (the restart test sets its own).
  if (!phase) setenv("XDG_CONFIG_HOME", (ScratchFolder() + "config").c_str(), 1);

  // A toolkit assertion fails the run instead of waiting on a dialog nobody answers.
  wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg) {
    std::cerr << "wx assertion: " << file << ":" << line << " " << func << " " << cond << " " << msg << "\n";
    ADD_FAILURE() << "wx assertion " << cond << " " << msg;
  });
  COrbitaneApp::SetAsideUnreadableArguments(argc, argv);
  auto* app = new COrbitaneApp;
  wxApp::SetInstance(app);
  if (!wxEntryStart(argc, argv)) return 10;
  // The program's settings and data folder beside the programs, as once installed.
  app->settings.programFolder = ORBITANE_BIN_DIR;
  app->showStartupWindow = false;  // tested on its own (tests/startup)
  SetMessageBoxHook([](const wxString& text, const wxString& caption, long style) {
    g_boxes.push_back({text, caption, style});
    return (style & wxYES_NO) ? g_answer : wxOK;
  });
  wxGUIEventLoop loop;
  wxEventLoopActivator activate(&loop);
  if (!app->CallOnInit()) return 11;
  Pump(200);

  int result;
  if (phase)
    result = RunLookPhase(phase, std::atoi(std::getenv("ORBITANE_GUI_LOOK") ? std::getenv("ORBITANE_GUI_LOOK") : "0"));
  else if (screenshot)
    result = TakeScreenshot(screenshot);
  else
    result = RUN_ALL_TESTS();

  AnswerBoxesWith(wxNO);
  Frame().Close(true);
  Pump(100);
  app->OnExit();
  wxEntryCleanup();
  std::error_code ignored;
  std::filesystem::remove_all(ScratchFolder(), ignored);
  return result;
}
