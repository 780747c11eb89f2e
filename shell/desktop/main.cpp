// The desktop program orbitane.
#include <wx/app.h>

#include "shell/desktop/orbitane_app.h"

wxIMPLEMENT_APP_NO_MAIN(orbitane::COrbitaneApp);

int main(int argc, char** argv) {
  orbitane::COrbitaneApp::SetAsideUnreadableArguments(argc, argv);
  return wxEntry(argc, argv);
}
