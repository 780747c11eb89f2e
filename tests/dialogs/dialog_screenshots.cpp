// Pictures of the dialogs for the documentation, taken only when ORBITANE_DIALOG_SHOTS names
// a folder: each dialog is opened from the main window, given time to paint, and saved as
// dlg-<name>.png (the way docs/dialogs.md says).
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
  Pump(400);  // lets the window paint before it is copied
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

TEST(DialogScreenshots, SavedWhenAsked) {
  const char* folderVar = std::getenv("ORBITANE_DIALOG_SHOTS");
  if (!folderVar) GTEST_SKIP() << "ORBITANE_DIALOG_SHOTS not set";
  const std::string folder = std::string(folderVar) + "/";
  Shoot<CDlgObject>(folder, "object", kCmdBody);
  Shoot<CDlgDateTime>(folder, "date-time", kCmdEpoch);
  Shoot<CDlgCoordinates>(folder, "coordinates", kCmdSite);
  Shoot<CDlgIteration>(folder, "iteration", kCmdIterations);
  Shoot<CDlgAdvancedParams>(folder, "advanced-params", kCmdAdvanced);
  Shoot<CDlgPreferences>(folder, "preferences", kCmdPreferences);
  Shoot<CDlgCalculatedValues>(folder, "calculated-values", kCmdComputedValues);
  Shoot<CDlgAbout>(folder, "about", kCmdAbout, true);

  bool saved = false;
  WhenShown<CDlgAbout>([&](CDlgAbout& about) {
    WhenShown<CDlgCredits>([&](CDlgCredits& credits) {
      credits.Browser()->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent&) {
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

}  // namespace
}  // namespace orbitane
