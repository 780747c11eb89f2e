// Starts the desktop toolkit once for a whole test binary; tests skip when there is no
// display (the suite runs under a virtual one).
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>

namespace orbitane::test {

class ToolkitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) return;
    static int argc = 1;
    static char name[] = "orbitane_test";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp());
    started = wxEntryStart(argc, argv) && wxTheApp != nullptr && wxTheApp->CallOnInit();
  }
  void TearDown() override {
    if (started) wxEntryCleanup();
  }
  static inline bool started = false;
};

}  // namespace orbitane::test

#define REQUIRE_DISPLAY() \
  if (!::orbitane::test::ToolkitEnvironment::started) GTEST_SKIP() << "no display"
