// Starts the desktop toolkit once for a whole test binary; tests skip when there is no
// display (the suite runs under a virtual one).
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace orbitane::test {

// `programName` becomes the application's name (message box captions show it).
class ToolkitEnvironment : public ::testing::Environment {
 public:
  explicit ToolkitEnvironment(std::string programName) : name_(std::move(programName)) {}
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) return;
    static int argc = 1;
    static char* argv[] = {name_.data(), nullptr};
    wxApp::SetInstance(new wxApp());
    started = wxEntryStart(argc, argv) && wxTheApp != nullptr && wxTheApp->CallOnInit();
  }
  void TearDown() override {
    if (started) wxEntryCleanup();
  }
  static inline bool started = false;

 private:
  std::string name_;
};

}  // namespace orbitane::test

#define REQUIRE_DISPLAY() \
  if (!::orbitane::test::ToolkitEnvironment::started) GTEST_SKIP() << "no display"
