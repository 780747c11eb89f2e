// The desktop program orbitane.
#include "shell/desktop/orbitane_app.h"

wxIMPLEMENT_APP(orbitane::COrbitaneApp);
