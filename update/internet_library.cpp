/*
 * Holds one process-wide binding to libcurl, opened with dlopen and resolved entry by entry with
 * dlsym into an InternetLibrary table. The user agent and computer name are set when a binding
 * completes. Binding and unbinding take BindingGuard as writer, and binding first drops any
 * previous binding. The complete flag is set only after every entry point resolved and global init
 * succeeded, and only then does BoundInternetLibrary return the table.
 */
#include "update/internet_library.h"

#include <dlfcn.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <mutex>

namespace orbitane {
namespace {

struct ModuleState {
  void* handle = nullptr;
  bool complete = false;
  InternetLibrary api{};
  // Requests may read the two texts while a binding is being replaced.
  std::mutex textLock;  // the two texts may be read by requests while binding replaces them
  std::string userAgent = "Mozilla/4.0 (windows; N) Tarvelle";
  std::string computerName = "Could not get computer name";
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

void UnbindLocked(ModuleState& s) {
  if (s.handle != nullptr) {
    // global_cleanup runs only to pair with a global_init that succeeded, which complete marks.
    if (s.complete) s.api.global_cleanup();
    // The handle counts one reference whether or not the library was already loaded.
    dlclose(s.handle);
  }
  s.handle = nullptr;
  s.complete = false;
  s.api = {};
}

// The system's own agent text: the desktop browsers' form for this machine.
std::string SystemUserAgent() {
  struct utsname u {};
  std::string machine = uname(&u) == 0 ? u.machine : "";
  return machine.empty() ? "Mozilla/5.0 (X11; Linux)" : "Mozilla/5.0 (X11; Linux " + machine + ")";
}

template <typename F>
bool Lookup(void* handle, const char* name, F& entry) {
  entry = reinterpret_cast<F>(dlsym(handle, name));
  return entry != nullptr;
}

}  // namespace

CxSWMRG& BindingGuard() {
  static CxSWMRG guard;
  return guard;
}

CxSWMRG& LogGuard() {
  static CxSWMRG guard;
  return guard;
}

std::string AddProductToUserAgent(const std::string& agent) {
  const size_t close = agent.rfind(')');
  // "Mozilla/5.0 (X11; Linux x86_64)" becomes "Mozilla/5.0 (X11; Linux x86_64; Tarvelle)". A ")"
  // only at position 0 cannot close a comment, so the product is appended after the whole text
  // instead.
  if (close == std::string::npos || close == 0) return agent + "; Tarvelle";
  return agent.substr(0, close) + "; Tarvelle" + agent.substr(close);
}

bool BindInternetLibrary(const char* libraryName) {
  CxSWMRGWriteLock lock(BindingGuard());
  ModuleState& s = State();
  UnbindLocked(s);
  // Use the library when the process already has it, else load it.
  s.handle = dlopen(libraryName, RTLD_NOW | RTLD_NOLOAD);
  if (s.handle == nullptr) s.handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
  if (s.handle == nullptr) return false;
  InternetLibrary& a = s.api;
  if (!Lookup(s.handle, "curl_global_init", a.global_init) ||
      !Lookup(s.handle, "curl_global_cleanup", a.global_cleanup) ||
      !Lookup(s.handle, "curl_easy_init", a.easy_init) || !Lookup(s.handle, "curl_easy_setopt", a.easy_setopt) ||
      !Lookup(s.handle, "curl_easy_perform", a.easy_perform) ||
      !Lookup(s.handle, "curl_easy_getinfo", a.easy_getinfo) ||
      !Lookup(s.handle, "curl_easy_cleanup", a.easy_cleanup) ||
      !Lookup(s.handle, "curl_slist_append", a.slist_append) ||
      !Lookup(s.handle, "curl_slist_free_all", a.slist_free_all)) {
    // A failed lookup leaves handle open and complete false. BoundInternetLibrary then yields null
    // until the next bind or unbind closes the handle.
    return false;
  }
  if (a.global_init(curl::kGlobalDefault) != curl::kOk) return false;
  s.complete = true;

  // The lock is taken after the library is ready so readers of UserAgent and ComputerName always
  // see whole strings.
  std::lock_guard<std::mutex> texts(s.textLock);
  s.userAgent = AddProductToUserAgent(SystemUserAgent());
  char name[256] = {};
  // Passing one byte less than the zeroed buffer keeps a terminator even when the name is cut. A
  // failed or empty result keeps the previous text.
  if (gethostname(name, sizeof name - 1) == 0 && name[0] != 0) s.computerName = name;
  return true;
}

void UnbindInternetLibrary() {
  CxSWMRGWriteLock lock(BindingGuard());
  UnbindLocked(State());
}

const InternetLibrary* BoundInternetLibrary() {
  const ModuleState& s = State();
  // Read without a lock: the caller's reader hold on BindingGuard keeps a bind or unbind from
  // changing it meanwhile.
  return s.complete ? &s.api : nullptr;
}

std::string UserAgent() {
  ModuleState& s = State();
  std::lock_guard<std::mutex> lock(s.textLock);
  return s.userAgent;
}

std::string ComputerName() {
  ModuleState& s = State();
  std::lock_guard<std::mutex> lock(s.textLock);
  return s.computerName;
}

}  // namespace orbitane
