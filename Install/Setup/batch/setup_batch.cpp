// setup-batch [--dir FOLDER]: installs from the Setup.ini beside the program, without
// windows. Exit status: 0 installed, 1 failed or cancelled (SIGINT/SIGTERM cancel like
// the Cancel button), 2 bad script, 3 another setup or the software is running (ends
// without a word), 4 unsupported system, 64 bad arguments.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "Install/Setup/install_progress.h"
#include "Install/Setup/install_texts.h"
#include "Install/Setup/installation_run.h"
#include "Install/Setup/setup_session.h"
#include "common/string_table.h"
#include "platform/paths.h"

namespace {

using namespace orbitane;

std::atomic<InstallationRun*> gRun{nullptr};

extern "C" void OnStopSignal(int) {
  // Only an atomic flag is set: safe inside a signal handler.
  if (InstallationRun* run = gRun.load()) run->RequestCancel();
}

class ConsoleProgress : public InstallProgress {
 public:
  void OnBytesCopied(uint32_t, bool) override {}
  void OnCopyError(uint32_t code, const std::string& text) override {
    std::fprintf(stderr, "%u: %s\n", code, text.c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--dir" && i + 1 < argc) {
      folder = argv[++i];
    } else {
      std::fprintf(stderr, "%s\n", LoadString(kTextBatchUsage));
      return 64;
    }
  }

  SetupSession session;
  switch (session.Begin(ExecutableFolder())) {
    case SetupStart::kReady:
      break;
    case SetupStart::kUnsupportedSystem:
      std::fprintf(stderr, "%s\n", LoadString(kTextSystemIncompatible));
      return 4;
    case SetupStart::kBadScript:
      std::fprintf(stderr, "%s : %s\n", LoadString(kTextErrorCaption), LoadString(kTextBadScript));
      return 2;
    case SetupStart::kAlreadyRunning:
    case SetupStart::kApplicationRunning:
      return 3;
  }
  SetupScript& script = session.Script();
  if (!folder.empty()) script.installFolder = WithTrailingSlash(folder);

  InstallationRun run;
  gRun = &run;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  ConsoleProgress progress;
  run.Start(script, &progress);
  while (!run.WaitFinished(std::chrono::milliseconds(3610))) {
  }
  const bool ok = run.Succeeded();
  const char* text = LoadString(ok ? kTextInstallSucceeded : kTextInstallFailed);
  std::printf("%s : %s\n", script.applicationName.c_str(), text);
  gRun = nullptr;
  return ok ? 0 : 1;
}
