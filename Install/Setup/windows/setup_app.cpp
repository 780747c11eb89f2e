// setup: installs the software described by the Setup.ini beside it, through its windows.
// Exit status: 0 installed, 1 not installed (abandoned, failed or cancelled), 2 bad
// script, 3 another setup or the software is running (ends without a word), 4 unsupported
// system. ORBITANE_SETUP_AUTOPILOT answers the windows without a person (setup_autopilot.h).
#include <wx/app.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <memory>

#include "Install/Setup/install_texts.h"
#include "Install/Setup/setup_session.h"
#include "Install/Setup/windows/dlg_choices.h"
#include "Install/Setup/windows/setup_autopilot.h"
#include "Install/Setup/windows/setup_dlg.h"
#include "common/string_table.h"
#include "platform/paths.h"

namespace orbitane {
namespace {

wxString Text(int id) { return wxString::FromUTF8(LoadString(id)); }

int g_exitCode = 1;

class CSetupApp : public wxApp {
 public:
  // The program takes no arguments: the toolkit's own command line is not parsed.
  bool OnInit() override {
    std::unique_ptr<SetupAutopilot> autopilot;
    if (const char* plan = std::getenv("ORBITANE_SETUP_AUTOPILOT")) {
      if (std::optional<AutopilotPlan> parsed = ParseAutopilotPlan(plan)) {
        autopilot = std::make_unique<SetupAutopilot>(*parsed);
        autopilot->echoMessages = true;
      }
    }
    g_exitCode = Run();
    return false;  // everything happened here: the program ends
  }

 private:
  static int Run() {
    SetupSession session;
    switch (session.Begin(ExecutableFolder())) {
      case SetupStart::kReady:
        break;
      case SetupStart::kUnsupportedSystem:
        wxMessageBox(Text(kTextSystemIncompatible), ProgramTitle(), wxOK);
        return 4;
      case SetupStart::kBadScript:
        wxMessageBox(Text(kTextBadScript), Text(kTextErrorCaption), wxOK | wxICON_WARNING);
        return 2;
      case SetupStart::kAlreadyRunning:
      case SetupStart::kApplicationRunning:
        return 3;
    }
    int result;
    {
      CSetupDlg background(nullptr, session.Script());
      result = background.ShowModal();
    }
    session.ReleaseMutexes();
    return result == wxID_OK ? 0 : 1;
  }
};

}  // namespace
}  // namespace orbitane

wxIMPLEMENT_APP_NO_MAIN(orbitane::CSetupApp);

int main(int argc, char** argv) {
  wxEntry(argc, argv);
  return orbitane::g_exitCode;
}
