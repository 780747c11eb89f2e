// The desktop program started in-process under Xvfb with a settings file that points at
// the tests' HTTP server on 127.0.0.1, and what its start-up window showed.
#pragma once

#include <string>

#include <wx/string.h>

#include "tests/support/event_pump.h"

namespace orbitane {

namespace testing {
class TestServer;
}

// The start-up window as it stood when the start-up sequence showed it.
struct SeenStartupWindow {
  bool seen = false;
  bool modal = false;
  bool mainWindowShown = false;
  bool documentOpen = false;
  int status = -1;
  wxString statusLine;
  bool linkShown = false;
  wxString linkUrl;
  std::string startPageAddress;
  wxString browserUrl;
  bool focusOnOk = false;
};

const SeenStartupWindow& Seen();
testing::TestServer& Server();
// The program folder of the run (holds Orbitane.ini), ending with '/'.
const std::string& ProgramFolder();
// The installation identifier and key texts written into that file.
inline constexpr const char* kInstallId = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
inline constexpr const char* kKeyPrefix = "Kq7rTz2w";
inline constexpr const char* kKeySuffix = "318274659";

// The main window.
class CMainFrame;
CMainFrame& Frame();

using test::Pump;

}  // namespace orbitane
