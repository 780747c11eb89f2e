#include "shell/desktop/unavailable_page_view.h"

#include <dlfcn.h>

#include <wx/webview.h>

#include "calculation/settings.h"
#include "common/string_table.h"
#include "common/whole_file.h"

namespace orbitane {
namespace {

// No template comes near this.
constexpr size_t kMaxTemplateBytes = 64 * 1024;

// Marks a view whose failures are already being replaced: the replacement page's own
// load must not be taken for a failure.
struct ErrorPageState {
  const ProgramSettings* settings = nullptr;
  int titleId = 0;
  bool showingLocalPage = false;
};

ErrorPageState* StateOf(wxWebView* view) { return static_cast<ErrorPageState*>(view->GetClientData()); }

}  // namespace

int ShownPageHttpStatus(wxWebView* view) {
  // The toolkit does not pass the status on; the web engine's library, which the view has
  // loaded, is asked directly (and nothing happens where it is another engine).
  using MainResource = void* (*)(void*);
  using Response = void* (*)(void*);
  using StatusCode = unsigned (*)(void*);
  static const auto mainResource =
      reinterpret_cast<MainResource>(dlsym(RTLD_DEFAULT, "webkit_web_view_get_main_resource"));
  static const auto response = reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "webkit_web_resource_get_response"));
  static const auto statusCode =
      reinterpret_cast<StatusCode>(dlsym(RTLD_DEFAULT, "webkit_uri_response_get_status_code"));
  if (view == nullptr || mainResource == nullptr || response == nullptr || statusCode == nullptr) return 0;
  void* native = view->GetNativeBackend();
  if (native == nullptr) return 0;
  void* resource = mainResource(native);
  if (resource == nullptr) return 0;
  void* answer = response(resource);
  return answer != nullptr ? static_cast<int>(statusCode(answer)) : 0;
}

void ShowUnavailablePage(wxWebView* view, const ProgramSettings& settings, int titleId, PageFailure failure,
                         int httpStatus) {
  std::string pageTemplate;
  // A missing or odd template leaves the built-in page.
  if (ReadWholeFile(settings.PageDataFolder() + kUnavailablePageName, kMaxTemplateBytes, pageTemplate) != 0)
    pageTemplate.clear();
  const std::string html =
      UnavailablePageHtml(pageTemplate, LoadStdString(titleId), PageFailureReason(failure, httpStatus));
  if (ErrorPageState* state = StateOf(view)) state->showingLocalPage = true;
  view->SetPage(wxString::FromUTF8(html), "about:blank");
}

void ReplaceErrorPages(wxWebView* view, const ProgramSettings& settings, int titleId) {
  auto* state = new ErrorPageState{&settings, titleId, false};
  view->SetClientData(state);
  view->Bind(wxEVT_DESTROY, [view, state](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == view) {
      view->SetClientData(nullptr);
      delete state;
    }
    event.Skip();
  });
  view->Bind(wxEVT_WEBVIEW_NAVIGATING, [state](wxWebViewEvent& event) {
    // A page the user or the program asks for next is a page of its own again.
    if (!event.GetURL().StartsWith("about:")) state->showingLocalPage = false;
    event.Skip();
  });
  view->Bind(wxEVT_WEBVIEW_ERROR, [view, state](wxWebViewEvent& event) {
    event.Skip();
    if (state->showingLocalPage) return;
    const auto kind = static_cast<LoadErrorKind>(event.GetInt());
    // A load cancelled by the next one is no failure to report.
    if (kind == LoadErrorKind::kUserCancelled) return;
    const PageFailure failure = ClassifyLoadFailure(kind, event.GetString().utf8_string());
    // The engine puts its own error page up once this event returns: the local page goes
    // up after it, from the event loop.
    state->showingLocalPage = true;
    view->CallAfter([view, state, failure] {
      ShowUnavailablePage(view, *state->settings, state->titleId, failure);
    });
  });
  view->Bind(wxEVT_WEBVIEW_LOADED, [view, state](wxWebViewEvent& event) {
    event.Skip();
    if (state->showingLocalPage) return;
    const int status = ShownPageHttpStatus(view);
    if (IsHttpErrorStatus(status))
      ShowUnavailablePage(view, *state->settings, state->titleId, PageFailure::kHttpStatus, status);
  });
}

}  // namespace orbitane
