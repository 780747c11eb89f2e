// The uninstaller's program: its windows around the run, or, with "--yes", the same run
// answered without windows (messages on the standard error) for unattended use and tests.
#include <sys/stat.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <cstring>
#include <iostream>
#include <string>

#include "Install/Uncoil/logic/self_removal.h"
#include "Install/Uncoil/logic/uncoil_run.h"
#include "Install/Uncoil/uncoil_dlg.h"
#include "platform/paths.h"

namespace orbitane {
namespace {

// Message boxes carry the program's title: its executable's name.
std::string ProgramTitle(const std::string& uninstallerPath) {
  std::string name = uninstallerPath.substr(uninstallerPath.rfind('/') + 1);
  return name.empty() ? "uncoil" : name;
}

// The running executable's full path: the program's folder and the name it was started
// under, checked to be the very file that runs. Empty when that cannot be settled, and
// then no self-removal is attempted.
std::string UninstallerPath(const char* argv0) {
  std::string folder = ExecutableFolder();
  if (folder.empty() || argv0 == nullptr) return {};
  const char* slash = std::strrchr(argv0, '/');
  std::string path = folder + (slash != nullptr ? slash + 1 : argv0);
  struct stat self {}, named {};
  if (stat("/proc/self/exe", &self) != 0 || stat(path.c_str(), &named) != 0) return {};
  if (self.st_dev != named.st_dev || self.st_ino != named.st_ino) return {};
  return path;
}

int ExitCode(UncoilOutcome outcome) {
  switch (outcome) {
    case UncoilOutcome::kUninstalled: return 0;
    case UncoilOutcome::kCannotUninstall: return 1;
    case UncoilOutcome::kBlocked: return 2;
    case UncoilOutcome::kCancelled: return 3;
  }
  return 1;
}

class ConsoleUi : public UncoilUi {
 public:
  void ShowWarning(const std::string& text) override { std::cerr << text << '\n'; }
  bool Confirm(const std::string&) override { return true; }
  void ShowMessage(const std::string& text) override { std::cerr << text << '\n'; }
  void Log(const std::string& line) override { std::cerr << line << '\n'; }
};

class WindowUi : public UncoilUi {
 public:
  explicit WindowUi(std::string title) : title_(std::move(title)) {}
  void ShowWarning(const std::string& text) override {
    wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(title_), wxOK | wxICON_WARNING);
  }
  bool Confirm(const std::string& applicationName) override {
    CUncoilDlg dlg(nullptr, applicationName);
    return dlg.ShowModal() == wxID_OK;
  }
  void ShowMessage(const std::string& text) override {
    wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(title_), wxOK);
  }
  void Log(const std::string& line) override { std::cerr << line << '\n'; }

 private:
  std::string title_;
};

std::string g_uninstallerPath;
int g_exitCode = 1;

class CUncoilApp : public wxApp {
 public:
  bool OnInit() override {
    WindowUi ui(ProgramTitle(g_uninstallerPath));
    g_exitCode = ExitCode(RunUncoil(ExecutableFolder(), g_uninstallerPath, ui, [](const std::string& path, const std::vector<std::string>& parents) {
      return StartSelfRemoval(path, parents);
    }));
    return false;  // everything happened here: the program ends
  }
};

}  // namespace
}  // namespace orbitane

wxIMPLEMENT_APP_NO_MAIN(orbitane::CUncoilApp);

int main(int argc, char** argv) {
  using namespace orbitane;
  g_uninstallerPath = UninstallerPath(argc > 0 ? argv[0] : nullptr);
  if (argc == 2 && std::strcmp(argv[1], "--yes") == 0) {
    ConsoleUi ui;
    return ExitCode(RunUncoil(ExecutableFolder(), g_uninstallerPath, ui, [](const std::string& path, const std::vector<std::string>& parents) {
      return StartSelfRemoval(path, parents);
    }));
  }
  wxEntry(argc, argv);
  return g_exitCode;
}
