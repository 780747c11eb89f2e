// The application object: reads the settings, creates the document template and the main
// window, opens a document named on the command line, and keeps the per-user settings
// (window layout and visual style) through wxConfig.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/timer.h>

#include "calculation/settings.h"
#include "platform/instance_channel.h"

class wxDocManager;

namespace orbitane {

class PositionEngine;

class COrbitaneApp : public wxApp {
 public:
  COrbitaneApp();
  ~COrbitaneApp() override;

  bool OnInit() override;
  int OnRun() override;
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
  // One program per user: a start while another runs hands its document over and ends. The
  // program itself turns it on; tests that run the application in-process leave it off.
  bool handOverToRunningProgram = false;

  // A request handed over by a later start: opens the document (an absolute path; empty for
  // none) and brings the main window to the front. Waits while a dialog is being answered.
  void TakeHandedOverRequest(const std::string& request);
  // Later starts no longer find this program (at exit); its socket goes.
  void StopHandOvers();

 private:
  void ProcessHandedOverRequests();

  std::unique_ptr<PositionEngine> engine_;
  wxDocManager* docManager_ = nullptr;
  wxString documentToOpen_;
  std::string pageFolder_;
  InstanceChannel instanceChannel_;
  bool handedOver_ = false;
  std::deque<std::string> handedOverRequests_;
  bool takingRequest_ = false;
  wxTimer requestTimer_;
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
