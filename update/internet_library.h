// The system's HTTP library (libcurl), bound at run time by name so that the programs start
// where it is missing. Binding and unbinding hold the binding guard as writer; every
// request attempt holds it as reader, so unbinding waits until no request runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/swmrg.h"

namespace orbitane {

// The few libcurl types and constants the downloader uses (declared here: no headers needed).
namespace curl {

using Handle = void;
using Code = int;

struct Slist {
  char* data;
  Slist* next;
};

using WriteCallback = size_t (*)(char* data, size_t size, size_t count, void* user);
using DebugCallback = int (*)(Handle* handle, int type, char* data, size_t size, void* user);
using XferInfoCallback = int (*)(void* user, int64_t dlTotal, int64_t dlNow, int64_t ulTotal, int64_t ulNow);

enum : int {
  kOk = 0,
  kWriteError = 23,
  kOperationTimedOut = 28,
  kAbortedByCallback = 42,
  kPeerFailedVerification = 60,
};

enum Option : int {
  kOptWriteData = 10001,
  kOptUrl = 10002,
  kOptErrorBuffer = 10010,
  kOptWriteFunction = 20011,
  kOptPostFields = 10015,
  kOptUserAgent = 10018,
  kOptHttpHeader = 10023,
  kOptHeaderData = 10029,
  kOptCustomRequest = 10036,
  kOptVerbose = 41,
  kOptNoProgress = 43,
  kOptNoBody = 44,
  kOptFollowLocation = 52,
  kOptXferInfoData = 10057,
  kOptPostFieldSize = 60,
  kOptSslVerifyPeer = 64,
  kOptCaInfo = 10065,
  kOptMaxRedirs = 68,
  kOptHeaderFunction = 20079,
  kOptHttpGet = 80,
  kOptSslVerifyHost = 81,
  kOptHttpVersion = 84,
  kOptDebugFunction = 20094,
  kOptDebugData = 10095,
  kOptBufferSize = 98,
  kOptNoSignal = 99,
  kOptUserName = 10173,
  kOptPassword = 10174,
  kOptProxyUserName = 10175,
  kOptProxyPassword = 10176,
  kOptXferInfoFunction = 20219,
  kOptTimeoutMs = 155,
  kOptConnectTimeoutMs = 156,
  kOptProtocolsStr = 10318,
  kOptRedirProtocolsStr = 10319,
};

enum Info : int {
  kInfoEffectiveUrl = 0x100000 + 1,
  kInfoResponseCode = 0x200000 + 2,
  kInfoContentLengthDownload = 0x600000 + 15,
};

enum : long { kHttpVersion1_1 = 2 };
enum : long { kGlobalDefault = 3 };
enum DebugType : int { kDebugHeaderOut = 2 };

}  // namespace curl

// Entry points taken from the library by name.
struct InternetLibrary {
  curl::Code (*global_init)(long flags);
  void (*global_cleanup)();
  curl::Handle* (*easy_init)();
  curl::Code (*easy_setopt)(curl::Handle*, int option, ...);
  curl::Code (*easy_perform)(curl::Handle*);
  curl::Code (*easy_getinfo)(curl::Handle*, int info, ...);
  void (*easy_cleanup)(curl::Handle*);
  curl::Slist* (*slist_append)(curl::Slist*, const char*);
  void (*slist_free_all)(curl::Slist*);
};

// The library file name; tests may bind another name to check the missing-library path.
inline constexpr const char* kInternetLibraryName = "libcurl.so.4";

// Binds the library (undoing any previous binding). False when the library or one of its
// functions is missing; requests then fail at once.
bool BindInternetLibrary(const char* libraryName = kInternetLibraryName);
void UnbindInternetLibrary();

// The complete binding, or null. Valid while the caller holds BindingGuard() as reader.
const InternetLibrary* BoundInternetLibrary();

// Module state shared by every downloader.
CxSWMRG& BindingGuard();
CxSWMRG& LogGuard();
std::string UserAgent();
std::string ComputerName();

// Puts "; Tarvelle" just before the last ")" of a user agent, or appends it when there is
// none (or only at the very start).
std::string AddProductToUserAgent(const std::string& agent);

}  // namespace orbitane
