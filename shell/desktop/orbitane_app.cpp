#include "shell/desktop/orbitane_app.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <wx/cmdline.h>
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/persist/toplevel.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include "common/utf_convert.h"
#include "engine/position_engine.h"
#include "platform/paths.h"
#include "shell/desktop/dialogs/parameter_dialog.h"
#include "shell/desktop/dlg_splash.h"
#include "shell/desktop/doc_template.h"
#include "shell/desktop/main_frame.h"
#include "shell/desktop/message_box.h"
#include "shell/desktop/orbitane_doc.h"
#include "shell/desktop/orbitane_doc_manager.h"
#include "shell/desktop/orbitane_view.h"
#include "shell/desktop/wx_text.h"
#include "update/internet_library.h"
#include "update/update_check.h"

namespace orbitane {
namespace {

// The temporary page goes into a folder of the user's own, made afresh for each run, so
// that its fixed name can never be a file planted by somebody else. Empty when it cannot
// be made: the shared temporary folder is never used instead.
std::string MakePrivatePageFolder() {
  std::string pattern = TemporaryFolder() + "orbitane-XXXXXX";
  if (!mkdtemp(pattern.data())) return std::string();
  return pattern + "/";
}

// Name of the socket of the running program in the user's runtime folder.
constexpr char kInstanceSocketName[] = "orbitane";
// How long a later start waits for the running program to take its request.
constexpr int kHandOverTimeoutMs = 5000;

// True while a dialog is being answered: a document opened under it would change what the
// dialog edits. The start-up window edits nothing.
bool ADialogIsOpen() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog != nullptr && dialog->IsModal() && dynamic_cast<CDlgSplash*>(dialog) == nullptr) return true;
  }
  return false;
}

// Text ids of the refusal to start without the private folder, and of a file name that is
// not UTF-8.
constexpr int kTextNoPrivateFolder = 10290;
constexpr int kTextNameNotUtf8 = 10291;

// Arguments set aside before the toolkit started, as they can be shown.
std::vector<std::string>& UnreadableArguments() {
  static std::vector<std::string> names;
  return names;
}

// The toolkit's own messages (its configuration file, the document manager, the command
// line) in the program's language, from the toolkit's French catalogue when the system
// has it. Only the messages change: numbers keep the C locale the program formats with.
void InstallToolkitTranslations() {
  auto* translations = new wxTranslations;
  translations->SetLanguage("fr");
  translations->AddStdCatalog();
  wxTranslations::Set(translations);
}

void RemovePageFolder(const std::string& folder) {
  if (folder.empty() || folder == TemporaryFolder()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// The end of the session (logout), an interrupt or a hang-up: the private folder goes,
// then the signal ends the program as it always did. Called from the event loop, not
// from the signal itself, so removing files is safe here.
void EndOnSignal(int signal) {
  RemovePageFolder(TheApp().PageFolder());
  TheApp().StopHandOvers();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

COrbitaneApp& TheApp() { return *static_cast<COrbitaneApp*>(wxApp::GetInstance()); }

void InstallUserConfig() {
  wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
  const wxString folder = wxStandardPaths::Get().GetUserConfigDir() + "/Velquor";
  wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  delete wxConfigBase::Set(
      new wxFileConfig("Orbitane", "Velquor", folder + "/Orbitane.ini", wxString(), wxCONFIG_USE_LOCAL_FILE));
}

namespace {
constexpr const char* kDirectSeriesKey = "DirectSeries";
}  // namespace

bool DirectSeriesPreference() { return wxConfigBase::Get()->ReadBool(kDirectSeriesKey, false); }

void SetDirectSeriesPreference(bool direct) {
  wxConfigBase::Get()->Write(kDirectSeriesKey, direct);
  wxConfigBase::Get()->Flush();
}

COrbitaneApp::COrbitaneApp() = default;
COrbitaneApp::~COrbitaneApp() = default;

PositionEngine& COrbitaneApp::Engine() {
  if (!engine_) engine_ = std::make_unique<PositionEngine>();
  return *engine_;
}

void COrbitaneApp::OnInitCmdLine(wxCmdLineParser& parser) {
  wxApp::OnInitCmdLine(parser);
  parser.AddParam("document", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

void COrbitaneApp::SetAsideUnreadableArguments(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (IsValidUtf8(argv[i])) {
      argv[kept++] = argv[i];
    } else {
      // Shown with its other bytes read as the older 8-bit code page: close to what was typed.
      UnreadableArguments().push_back(Utf16ToUtf8(Utf8ToUtf16(argv[i])));
    }
  }
  argv[kept] = nullptr;
  argc = kept;
}

bool COrbitaneApp::OnCmdLineParsed(wxCmdLineParser& parser) {
  if (parser.GetParamCount() > 0) documentToOpen_ = parser.GetParam(0);
  return wxApp::OnCmdLineParsed(parser);
}

bool COrbitaneApp::OnInit() {
  SetVendorName("Velquor");
  SetAppName("Orbitane");
  SetAppDisplayName(DocumentTypeField(0));
  InstallToolkitTranslations();
  // Without the internet library the update check fails (status 0) and nothing else.
  BindInternetLibrary();
  if (!wxApp::OnInit()) return false;  // parses the command line

  // Another Orbitane of this user runs: it takes the document and comes to the front, and
  // this start ends there, before the update check and before any window.
  const std::string instanceSocket = handOverToRunningProgram ? InstanceSocketPath(kInstanceSocketName) : "";
  if (!instanceSocket.empty()) {
    std::string request;
    if (!documentToOpen_.empty()) {
      wxFileName document(documentToOpen_);
      document.MakeAbsolute();
      request = document.GetFullPath().utf8_string();
    }
    if (HandOverToRunningInstance(instanceSocket, request, kHandOverTimeoutMs) == HandOverResult::kDelivered) {
      handedOver_ = true;
      return true;
    }
  }

  // A folder set beforehand (tests run from their own folder) is kept.
  if (settings.programFolder.empty()) settings.SetProgramFolderFromExecutable();
  settings.LoadSettings();  // a missing or incomplete file is not reported
  // Synchronous, before any window shows; every failure leaves status 0.
  updateStatus = CheckForUpdate(settings.updateQueryUrl,
                                settings.settingsFolder.empty() ? std::string()
                                                                : settings.settingsFolder + kSettingsFileName);

  InstallUserConfig();
  wxInitAllImageHandlers();
  pageFolder_ = MakePrivatePageFolder();
  if (pageFolder_.empty()) {
    wxMessageBox(Tx(kTextNoPrivateFolder), GetAppDisplayName(), wxOK | wxICON_ERROR);
    return false;
  }
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) SetSignalHandler(signal, EndOnSignal);

  docManager_ = new COrbitaneDocManager;
  new wxDocTemplate(docManager_, DocumentTypeField(0), "*" + DocumentExtension(), wxString(),
                    DocumentExtension().Mid(1), DocumentTypeField(5), DocumentTypeField(6),
                    wxCLASSINFO(COrbitaneDoc), wxCLASSINFO(COrbitaneView));

  InstallDialogWindows();  // the ribbon's dialog buttons and the About command
  auto* frame = new CMainFrame(docManager_);
  SetTopWindow(frame);
  wxPersistentRegisterAndRestore(frame, "MainFrame");

  // A document named on the command line is opened before the window shows; when it
  // cannot be read the program goes on with a new document.
  if (documentToOpen_.empty() || !docManager_->CreateDocument(documentToOpen_, wxDOC_SILENT))
    docManager_->CreateNewDocument();
  frame->Show(true);
  for (const std::string& name : std::exchange(UnreadableArguments(), {}))
    ShowWarning(wxString::Format(Tx(kTextNameNotUtf8), wxString::FromUTF8(name)), frame);
  // From now on a later start hands its document over to this window.
  requestTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ProcessHandedOverRequests(); });
  if (!instanceSocket.empty())
    instanceChannel_.Listen(instanceSocket, [this](const std::string& request) {
      CallAfter([this, request] { TakeHandedOverRequest(request); });
    });
  if (showStartupWindow) {
    CDlgSplash splash(frame, updateStatus, settings);
    splash.ShowModal();
  }
  return true;
}

int COrbitaneApp::OnRun() {
  // A start that handed its document over has nothing more to do.
  return handedOver_ ? 0 : wxApp::OnRun();
}

void COrbitaneApp::TakeHandedOverRequest(const std::string& request) {
  handedOverRequests_.push_back(request);
  ProcessHandedOverRequests();
}

void COrbitaneApp::ProcessHandedOverRequests() {
  if (takingRequest_ || docManager_ == nullptr) return;
  if (ADialogIsOpen()) {
    requestTimer_.StartOnce(300);
    return;
  }
  takingRequest_ = true;
  while (!handedOverRequests_.empty()) {
    const std::string next = handedOverRequests_.front();
    handedOverRequests_.pop_front();
    // Only a full path of a file name: anything else in a request is ignored.
    if (!next.empty() && next[0] == '/' && next.find('\0') == std::string::npos) {
      // As from the command line: a file that cannot be read is reported and a new
      // document follows; an unsaved document is asked about first.
      if (!docManager_->CreateDocument(wxString::FromUTF8(next), wxDOC_SILENT) &&
          docManager_->GetCurrentDocument() == nullptr)
        docManager_->CreateNewDocument();
    }
  }
  takingRequest_ = false;
  if (auto* frame = dynamic_cast<wxTopLevelWindow*>(GetTopWindow())) {
    frame->Iconize(false);
    frame->Show(true);
    frame->Raise();
    frame->RequestUserAttention();
  }
}

void COrbitaneApp::StopHandOvers() { instanceChannel_.Stop(); }

int COrbitaneApp::OnExit() {
  StopHandOvers();
  requestTimer_.Stop();
  delete docManager_;
  docManager_ = nullptr;
  engine_.reset();
  RemovePageFolder(pageFolder_);
  delete wxConfigBase::Set(nullptr);  // writes the user's settings
  UnbindInternetLibrary();
  return wxApp::OnExit();
}

}  // namespace orbitane
