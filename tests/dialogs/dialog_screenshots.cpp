// Pictures of the dialogs for the documentation, taken only when ORBITANE_DIALOG_SHOTS names
// a folder and ORBITANE_DIALOG_SHOT a dialog: it is opened from the main window, given time
// to paint, and saved as dlg-<name>.png (docs/dialogs.md gives the loop over all of them).
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/webview.h>

#include "shell/desktop/dialogs/dlg_about.h"
#include "shell/desktop/dialogs/dlg_calculated_values.h"
#include "shell/desktop/dialogs/dlg_coordinates.h"
#include "shell/desktop/dialogs/dlg_date_time.h"
#include "shell/desktop/dialogs/dlg_iteration.h"
#include "shell/desktop/dialogs/dlg_lists.h"
#include "shell/desktop/dialogs/dlg_object.h"
#include "shell/desktop/main_frame.h"
#include "tests/desktop/gui_harness.h"
#include "tests/dialogs/dialog_harness.h"

namespace orbitane {
namespace {

bool SaveWindow(wxWindow& window, const std::string& path) {
  window.Raise();
  window.Update();
  Pump(800);  // lets the window map and paint before it is copied
  wxScreenDC screen;
  const wxRect rect = window.GetScreenRect();
  wxBitmap shot(rect.width, rect.height);
  {
    wxMemoryDC dc(shot);
    dc.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
  }
  return shot.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

template <class D>
void Shoot(const std::string& folder, const char* name, int command, bool menu = false) {
  bool saved = false;
  WhenShown<D>([&](D& dlg) { saved = SaveWindow(dlg, folder + "dlg-" + name + ".png"); });
  if (menu)
    SendMenuCommand(command);
  else
    ClickRibbonButton(command);
  EXPECT_TRUE(saved) << name;
}

void ShootCredits(const std::string& folder) {
  bool saved = false;
  WhenShown<CDlgAbout>([&](CDlgAbout& about) {
    WhenShown<CDlgCredits>([&](CDlgCredits& credits) {
      credits.Browser()->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent&) {
        Pump(3000);  // the page is drawn by the browser's own process after loading
        saved = SaveWindow(credits, folder + "dlg-credits.png");
        credits.EndModal(wxID_OK);
      });
      while (credits.IsModal()) wxEventLoopBase::GetActive()->Dispatch();
    });
    Press(about, CDlgAbout::kCreditsId);
  });
  SendMenuCommand(kCmdAbout);
  EXPECT_TRUE(saved);
}

// One picture per program start (ORBITANE_DIALOG_SHOT names it): under Xvfb without a window
// manager, a dialog shown after another one is not reliably on top of the screen copy.
TEST(DialogScreenshots, SavedWhenAsked) {
  const char* folderVar = std::getenv("ORBITANE_DIALOG_SHOTS");
  const char* nameVar = std::getenv("ORBITANE_DIALOG_SHOT");
  if (!folderVar || !nameVar) GTEST_SKIP() << "ORBITANE_DIALOG_SHOTS and ORBITANE_DIALOG_SHOT not set";
  const std::string folder = std::string(folderVar) + "/";
  const std::string name = nameVar;
  if (name == "object") Shoot<CDlgObject>(folder, "object", kCmdBody);
  else if (name == "date-time") Shoot<CDlgDateTime>(folder, "date-time", kCmdEpoch);
  else if (name == "coordinates") Shoot<CDlgCoordinates>(folder, "coordinates", kCmdSite);
  else if (name == "iteration") Shoot<CDlgIteration>(folder, "iteration", kCmdIterations);
  else if (name == "advanced-params") Shoot<CDlgAdvancedParams>(folder, "advanced-params", kCmdAdvanced);
  else if (name == "preferences") Shoot<CDlgPreferences>(folder, "preferences", kCmdPreferences);
  else if (name == "calculated-values") Shoot<CDlgCalculatedValues>(folder, "calculated-values", kCmdComputedValues);
  else if (name == "about") Shoot<CDlgAbout>(folder, "about", kCmdAbout, true);
  else if (name == "credits") ShootCredits(folder);
  else ADD_FAILURE() << "no dialog named " << name;
}

}  // namespace
}  // namespace orbitane
