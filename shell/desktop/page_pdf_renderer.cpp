#include "shell/desktop/page_pdf_renderer.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace orbitane {
namespace {

// The web engine, its toolkit and their object system are already in the process (the web
// view loaded them): their functions are looked up there rather than linked, as the page
// view does, so the program needs no further libraries. Each signature is the engine's
// documented C interface, with its object pointers as void*.
using Callback = void (*)();
struct EngineApi {
  unsigned long (*signalConnect)(void*, const char*, Callback, void*, void (*)(void*, void*), int) = nullptr;
  void (*signalDisconnect)(void*, unsigned long) = nullptr;
  void (*objectUnref)(void*) = nullptr;
  int (*instanceIsA)(void*, size_t) = nullptr;
  unsigned (*idleAdd)(int (*)(void*), void*) = nullptr;
  int (*sourceRemove)(unsigned) = nullptr;
  char* (*filenameToUri)(const char*, const char*, void**) = nullptr;
  void (*free)(void*) = nullptr;
  void* (*printSettingsNew)() = nullptr;
  void (*printSettingsSet)(void*, const char*, const char*) = nullptr;
  size_t (*webViewType)() = nullptr;
  void* (*printOperationNew)(void*) = nullptr;
  void (*printOperationSetSettings)(void*, void*) = nullptr;
  void (*printOperationPrint)(void*) = nullptr;
  bool complete = false;
};

template <typename F>
bool Find(const char* name, F& entry) {
  entry = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  return entry != nullptr;
}

const EngineApi& Api() {
  static const EngineApi api = [] {
    EngineApi a;
    a.complete = Find("g_signal_connect_data", a.signalConnect) &&
                 Find("g_signal_handler_disconnect", a.signalDisconnect) &&
                 Find("g_object_unref", a.objectUnref) && Find("g_type_check_instance_is_a", a.instanceIsA) &&
                 Find("g_idle_add", a.idleAdd) && Find("g_source_remove", a.sourceRemove) &&
                 Find("g_filename_to_uri", a.filenameToUri) && Find("g_free", a.free) &&
                 Find("gtk_print_settings_new", a.printSettingsNew) &&
                 Find("gtk_print_settings_set", a.printSettingsSet) &&
                 Find("webkit_web_view_get_type", a.webViewType) &&
                 Find("webkit_print_operation_new", a.printOperationNew) &&
                 Find("webkit_print_operation_set_print_settings", a.printOperationSetSettings) &&
                 Find("webkit_print_operation_print", a.printOperationPrint);
    return a;
  }();
  return api;
}

// The toolkit's printer that writes a file, and its settings (gtkprintsettings.h).
constexpr char kFilePrinter[] = "Print to File";

}  // namespace

PagePdfRenderer::PagePdfRenderer(std::string parentFolder) : parentFolder_(std::move(parentFolder)) {}

PagePdfRenderer::~PagePdfRenderer() {
  Disconnect();
  // Only the folder this object made, with what the engine wrote into it.
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::string PagePdfRenderer::PdfPath() const { return folder_.empty() ? std::string() : folder_ + kPreviewPdfName; }

void PagePdfRenderer::Disconnect() {
  const EngineApi& api = Api();
  if (idleSource_ != 0) api.sourceRemove(idleSource_);
  idleSource_ = 0;
  if (operation_ == nullptr) return;
  api.signalDisconnect(operation_, failedHandler_);
  api.signalDisconnect(operation_, finishedHandler_);
  api.objectUnref(operation_);
  operation_ = nullptr;
}

PageRenderStatus PagePdfRenderer::Start(void* webKitView, Finished finished) {
  if (operation_ != nullptr || !folder_.empty()) return status_;  // one rendering per object
  const EngineApi& api = Api();
  if (!api.complete || webKitView == nullptr || !api.instanceIsA(webKitView, api.webViewType()))
    return status_ = PageRenderStatus::kNoEngine;
  std::string pattern = parentFolder_ + "apercu-XXXXXX";
  if (parentFolder_.empty() || mkdtemp(pattern.data()) == nullptr) return status_ = PageRenderStatus::kNoFolder;
  folder_ = pattern + "/";
  char* uri = api.filenameToUri(PdfPath().c_str(), nullptr, nullptr);
  if (uri == nullptr) return status_ = PageRenderStatus::kNoFolder;

  void* settings = api.printSettingsNew();
  api.printSettingsSet(settings, "printer", kFilePrinter);
  api.printSettingsSet(settings, "output-file-format", "pdf");
  api.printSettingsSet(settings, "output-uri", uri);
  api.free(uri);
  operation_ = api.printOperationNew(webKitView);
  api.printOperationSetSettings(operation_, settings);
  api.objectUnref(settings);  // the operation holds its own reference
  failedHandler_ = api.signalConnect(operation_, "failed", reinterpret_cast<Callback>(&OnFailed), this, nullptr, 0);
  finishedHandler_ =
      api.signalConnect(operation_, "finished", reinterpret_cast<Callback>(&OnFinished), this, nullptr, 0);
  finished_ = std::move(finished);
  status_ = PageRenderStatus::kRunning;
  api.printOperationPrint(operation_);
  return status_;
}

void PagePdfRenderer::OnFailed(void*, void*, void* self) {
  // The engine's message is English: the status says it in the program's words. Its
  // "finished" is not waited for.
  static_cast<PagePdfRenderer*>(self)->Report(PageRenderStatus::kPrintFailed);
}

void PagePdfRenderer::OnFinished(void*, void* self) {
  auto* renderer = static_cast<PagePdfRenderer*>(self);
  struct stat info {};
  const std::string path = renderer->PdfPath();
  if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
    renderer->Report(PageRenderStatus::kNoFile);
  else
    renderer->Report(PageRenderStatus::kDone);
}

void PagePdfRenderer::Report(PageRenderStatus status) {
  if (status_ != PageRenderStatus::kRunning) return;  // the first word stands
  status_ = status;
  // The caller hears of it from the event loop, outside the engine's signal, so that it may
  // destroy this object there.
  idleSource_ = Api().idleAdd(&ReportFinished, this);
}

int PagePdfRenderer::ReportFinished(void* self) {
  auto* renderer = static_cast<PagePdfRenderer*>(self);
  renderer->idleSource_ = 0;
  Finished finished = std::move(renderer->finished_);
  renderer->finished_ = nullptr;
  if (finished) finished(renderer->status_);
  return 0;  // once
}

}  // namespace orbitane
