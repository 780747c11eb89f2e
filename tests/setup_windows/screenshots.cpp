// Pictures of setup's windows and of the uninstaller's dialog for the documentation:
//   xvfb-run -s "-screen 0 1024x768x24" <build>/tests/bin/setup_windows_screenshots docs/screenshots/
// It installs a small package into a throw-away sandbox through the real windows, taking a
// picture of the screen (ImageMagick's import) as each window opens: setup-background.png,
// setup-choices.png, setup-progress.png, setup-message.png; then uncoil.png.
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Install/Setup/windows/dlg_choices.h"
#include "Install/Setup/windows/dlg_progress.h"
#include "Install/Setup/windows/setup_autopilot.h"
#include "Install/Setup/windows/setup_dlg.h"
#include "Install/Uncoil/uncoil_dlg.h"
#include "tests/setup_windows/media.h"

namespace orbitane {
namespace {

std::string g_output;
std::string g_installFolder;  // in the sandbox, typed over the proposed folder after its picture

// Lets the windows draw themselves, without handling the messages they posted.
void Settle() {
  for (int i = 0; i < 10; ++i) {
    wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    wxMilliSleep(40);
  }
}

// The screen, or only `area` of it, into g_output + name.
bool Shoot(const std::string& name, const wxRect* area = nullptr) {
  std::vector<std::string> args = {"import", "-window", "root"};
  if (area != nullptr) {
    args.push_back("-crop");
    args.push_back(std::to_string(area->width) + "x" + std::to_string(area->height) + "+" +
                   std::to_string(area->x) + "+" + std::to_string(area->y));
    args.push_back("+repage");
  }
  args.push_back(g_output + name);
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  // Blocking without an event loop of its own: the windows must not move on meanwhile.
  const bool ok = wxExecute(argv.data(), wxEXEC_BLOCK) == 0;
  std::fprintf(stderr, "%s %s\n", ok ? "written" : "FAILED", (g_output + name).c_str());
  return ok;
}

class Photographer : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr) {
      // Shown by the system's own loop: the picture is taken from a timer inside it, and
      // the final message is the last picture of setup.
      timer_.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        Shoot("setup-message.png");
        ShootUncoil();
      });
      timer_.StartOnce(800);
      return wxID_NONE;
    }
    if (dynamic_cast<CDlgChoices*>(dialog) != nullptr) {
      dialog->CallAfter([dialog] {
        Settle();
        Shoot("setup-choices.png");
        static_cast<CDlgChoices*>(dialog)->FolderEdit()->SetValue(wxString::FromUTF8(g_installFolder));
        PressButton(dialog, wxID_OK);
      });
    } else if (auto* progress = dynamic_cast<CDlgProgress*>(dialog)) {
      // Before the run starts: the bar is set where a run would have it a while in.
      dialog->CallAfter([progress] {
        Settle();
        progress->Bar()->SetValue(300);
        progress->Bar()->Update();
        Settle();
        Shoot("setup-progress.png");
      });
    } else if (dynamic_cast<CSetupDlg*>(dialog) != nullptr) {
      dialog->CallAfter([] {
        Settle();
        Shoot("setup-background.png");
      });
    }
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  static void ShootUncoil() {
    auto* uncoil = new CUncoilDlg(nullptr, "Orbitane");
    uncoil->Show();
    Settle();
    const wxRect area = uncoil->GetScreenRect();
    Shoot("uncoil.png", &area);
    std::_Exit(0);  // the message box is still up: nothing else is left to do
  }

  wxTimer timer_;
};

}  // namespace
}  // namespace orbitane

int main(int argc, char** argv) {
  using namespace orbitane;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER/\n", argv[0]);
    return 64;
  }
  g_output = WithTrailingSlash(argv[1]);

  test::Sandbox box;  // home, menus, registry and mutexes of the run stay in it
  box.AddProgram("xdg-open", "exit 0\n");
  const std::string media = box.Root() + "media/";
  test::WriteTestMedia(media, test::TestSetupScript("SetupScreenshots", "/opt/Velquor/Orbitane/"), 4096);
  SetupScript script;
  if (!ReadSetupScript(media, &script)) return 1;
  g_installFolder = box.Root() + "Orbitane/";

  wxApp::SetInstance(new wxApp());
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) return 1;
  Photographer photographer;
  photographer.Register();
  {
    CSetupDlg background(nullptr, script);
    background.ShowModal();
  }
  wxEntryCleanup();
  return 1;  // the pictures end the program from inside the final message
}
