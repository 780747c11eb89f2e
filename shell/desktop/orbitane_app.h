// The application object: reads the settings, creates the document template and the main
// window, opens a document named on the command line, and keeps the per-user settings
// (window layout and visual style) through wxConfig.
#pragma once

#include <memory>
#include <string>

#include <wx/app.h>

#include "calculation/settings.h"

class wxDocManager;

namespace orbitane {

class PositionEngine;

class COrbitaneApp : public wxApp {
 public:
  COrbitaneApp();
  ~COrbitaneApp() override;

  bool OnInit() override;
  int OnExit() override;
  void OnInitCmdLine(wxCmdLineParser& parser) override;
  bool OnCmdLineParsed(wxCmdLineParser& parser) override;

  // Takes out of argv, before the toolkit starts, the arguments that are not UTF-8: the
  // toolkit would read such file names empty or changed. They are refused in French once
  // the window shows.
  static void SetAsideUnreadableArguments(int& argc, char** argv);

  // The single engine; its theories stay loaded until exit.
  PositionEngine& Engine();
  // The user's own folder for the temporary page, ending with '/'.
  const std::string& PageFolder() const { return pageFolder_; }
  wxDocManager* DocManager() const { return docManager_; }

  ProgramSettings settings;
  int updateStatus = 0;
  // The start-up window after the main window; tests that drive the main window turn it off.
  bool showStartupWindow = true;
  bool hiColorIcons = true;

 private:
  std::unique_ptr<PositionEngine> engine_;
  wxDocManager* docManager_ = nullptr;
  wxString documentToOpen_;
  std::string pageFolder_;
};

// The running application object.
COrbitaneApp& TheApp();

// Per-user settings of the program: vendor "Velquor", application "Orbitane", an INI file
// under $XDG_CONFIG_HOME. Installs it as the toolkit's configuration object.
void InstallUserConfig();

// The user's preference "complete series at every epoch" (off unless chosen): runs then
// never take the interpolated theories.
bool DirectSeriesPreference();
void SetDirectSeriesPreference(bool direct);

}  // namespace orbitane
