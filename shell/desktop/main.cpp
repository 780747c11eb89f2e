// The desktop program orbitane.
#include <wx/app.h>

#include "shell/desktop/orbitane_app.h"

namespace {

// The program as started by the user: one per user, a later start hands its document over.
class COrbitaneProgram : public orbitane::COrbitaneApp {
 public:
  COrbitaneProgram() { handOverToRunningProgram = true; }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(COrbitaneProgram);

int main(int argc, char** argv) {
  orbitane::COrbitaneApp::SetAsideUnreadableArguments(argc, argv);
  return wxEntry(argc, argv);
}
