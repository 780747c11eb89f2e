// The desktop program orbitane.
#include "shell/desktop/orbitane_app.h"

namespace {

// The program as started by the user: one per user, a later start hands its document over.
class COrbitaneProgram : public orbitane::COrbitaneApp {
 public:
  COrbitaneProgram() { handOverToRunningProgram = true; }
};

}  // namespace

wxIMPLEMENT_APP(COrbitaneProgram);
