/*
 * Downloads one address through the HTTP library returned by BoundInternetLibrary, into a file,
 * into memory, or both. Download repeats RunAttempt up to maxAttempts times. Each attempt clears
 * the buffers and holds a read lock on BindingGuard while Transfer sets up and sends the request;
 * it then logs, calls OnFinished, posts the finished message and closes the file, deleting it on
 * failure. Transfer shares an AttemptRun with the library's callbacks, which collect headers,
 * decide which answer is final, and pass the final body to OnData. After the body arrives,
 * Transfer checks status, security, length, CRC and the caller's completion check before setting
 * ok.
 */
#include "update/downloader.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "common/swmrg.h"
#include "update/body_crc.h"
#include "update/download_address.h"
#include "update/http_headers.h"
#include "update/internet_library.h"

namespace orbitane {

namespace {

// snprintf cuts the text at 159 characters; the pattern must take exactly one %lu.
std::string Format(const char* pattern, unsigned long value) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// Only these codes are handed to the library's redirect following; 300 and 304, for example, are
// treated as final answers.
bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

// State of one attempt, shared with the library's callbacks.
struct AttemptRun {
  // Lives on Transfer's stack for the whole send loop; its address is the user pointer given to
  // every callback.
  AttemptRun(CxDownloaderWithInternetExplorer& downloader, const InternetLibrary& library)
      : d(downloader), api(library) {}

  CxDownloaderWithInternetExplorer& d;
  const InternetLibrary& api;
  // Set by Transfer after easy_init; HeadersComplete reads the status and length from it.
  curl::Handle* handle = nullptr;
  bool followRedirects = true;
  bool crcWanted = false;
  BodyCrc crc;

  // Per sending of the request.
  std::string requestBlock;   // request headers as last sent
  std::string responseBlock;  // headers of the answer being received
  bool headersDone = false;   // the final answer's headers are complete
  bool discardBody = false;   // an answer that leads to sending again (401, 407, 500)
  bool resend = false;
  long authStatus = 0;
  bool stopped = false;
  bool fileWriteFailed = false;
  bool tooLarge = false;

  // Called before each easy_perform so that flags left by a 401, 407 or 500 pass do not carry
  // over. crc and retriesLeft are not reset: the 500 retry budget spans every resend of the
  // attempt, and crc only ever receives kept body bytes.
  void ResetForSend() {
    requestBlock.clear();
    responseBlock.clear();
    headersDone = discardBody = resend = stopped = fileWriteFailed = tooLarge = false;
    authStatus = 0;
  }

  static size_t OnHeader(char* bytes, size_t size, size_t count, void* user);
  static size_t OnBody(char* bytes, size_t size, size_t count, void* user);
  static int OnDebug(curl::Handle*, int type, char* bytes, size_t size, void* user);
  static int OnProgress(void* user, int64_t, int64_t, int64_t, int64_t);

  void HeadersComplete();
  int32_t retriesLeft = 0;
};

// Returning 0 instead of n makes the library abort the transfer; stopped tells Transfer why.
size_t AttemptRun::OnHeader(char* bytes, size_t size, size_t count, void* user) {
  auto& run = *static_cast<AttemptRun*>(user);
  const size_t n = size * count;
  if (run.d.Stopped()) {
    run.stopped = true;
    return 0;
  }
  const std::string_view line(bytes, n);
  // A new status line starts a new answer (interim answers and redirects come first).
  if (line.rfind("HTTP/", 0) == 0) run.responseBlock.clear();
  run.responseBlock.append(line);
  // The empty line ends a header block, so HeadersComplete runs once per answer.
  if (line == "\r\n" || line == "\n") run.HeadersComplete();
  return n;
}

void AttemptRun::HeadersComplete() {
  long status = 0;
  api.easy_getinfo(handle, curl::kInfoResponseCode, &status);
  // Cases are tried in order: a 302 with a Location while following redirects returns, while a 302
  // without one falls through to become the final answer.
  if (status >= 100 && status < 200) return;  // interim answer: the real one follows
  if (followRedirects && IsRedirect(status)) {
    CxHttpHeaders h;
    h.Parse(responseBlock);
    std::string location;
    if (h.GetValue("Location", location) && !location.empty()) return;  // the library follows it
  }
  if (status == 401 || status == 407) {
    discardBody = resend = true;
    authStatus = status;
    return;
  }
  // With retriesLeft at 2, a first 500 leaves 1 and asks for another send; once it reaches 0, the
  // 500 becomes the final answer.
  if (status == 500 && retriesLeft > 0) {
    --retriesLeft;
    discardBody = resend = true;
    return;
  }
  // Only from here does OnBody keep bytes; bodies of interim, redirected and discarded answers are
  // skipped.
  headersDone = true;
  d.statusCode = static_cast<uint32_t>(status);
  int64_t length = -1;
  // The library reports -1 when the length is unknown, which leaves contentLengthOut untouched.
  if (api.easy_getinfo(handle, curl::kInfoContentLengthDownload, &length) == curl::kOk && length >= 0 &&
      d.contentLengthOut != nullptr)
    *d.contentLengthOut = static_cast<uint32_t>(length);
  d.SetRequestHeaders(requestBlock);
  if (d.requestHeadersMessage != 0)
    d.Post(d.requestHeadersMessage, reinterpret_cast<const uint8_t*>(requestBlock.data()),
           static_cast<uint32_t>(requestBlock.size()));
  d.SetResponseHeaders(responseBlock);
  if (d.responseHeadersMessage != 0)
    d.Post(d.responseHeadersMessage, reinterpret_cast<const uint8_t*>(responseBlock.data()),
           static_cast<uint32_t>(responseBlock.size()));
  // The header block goes at the front of data, and bodyOffset marks where the body will start,
  // for GetResponseText.
  if (d.keepInMemory) {
    d.data.assign(responseBlock.begin(), responseBlock.end());
    d.dataSize = d.bodyOffset = responseBlock.size();
  }
}

size_t AttemptRun::OnBody(char* bytes, size_t size, size_t count, void* user) {
  auto& run = *static_cast<AttemptRun*>(user);
  const size_t n = size * count;
  if (run.d.Stopped()) {
    run.stopped = true;
    return 0;
  }
  // Returning n for skipped bytes lets the transfer continue to the answer that matters.
  if (run.discardBody || !run.headersDone || n == 0) return n;
  // Whatever the server announces, no more than the cap is taken.
  if (run.d.bytesReceived + n > run.d.maxBodyBytes) {
    run.tooLarge = true;
    return 0;
  }
  const auto* p = reinterpret_cast<const uint8_t*>(bytes);
  // A false here means a short file write, reported by Transfer as a write failure.
  if (!run.d.OnData(p, static_cast<uint32_t>(n))) {
    run.fileWriteFailed = true;
    return 0;
  }
  run.d.bytesReceived += n;
  if (run.crcWanted) run.crc.Update(p, n);
  if (run.d.dataMessage != 0) run.d.Post(run.d.dataMessage, p, static_cast<uint32_t>(n));
  // Yields so the thread watching progress or handling posted data can run between chunks.
  if (run.d.progressCounter != nullptr || run.d.dataMessage != 0) std::this_thread::yield();
  return n;
}

int AttemptRun::OnDebug(curl::Handle*, int type, char* bytes, size_t size, void* user) {
  auto& run = *static_cast<AttemptRun*>(user);
  // Outgoing header text arrives in this event; each send overwrites it, so the last request sent
  // is kept.
  if (type == curl::kDebugHeaderOut) run.requestBlock.assign(bytes, size);
  return 0;
}

int AttemptRun::OnProgress(void* user, int64_t, int64_t, int64_t, int64_t) {
  auto& run = *static_cast<AttemptRun*>(user);
  if (run.d.Stopped()) {
    run.stopped = true;
    // A nonzero return aborts the transfer, so a stop is noticed even while no data arrives.
    return 1;
  }
  return 0;
}

// The file is written before memory is updated. dataSize counts every body byte even when
// keepInMemory is off; GetResponseText then finds dataSize larger than data and returns an empty
// string.
bool CxDownloaderWithInternetExplorer::OnData(const uint8_t* bytes, uint32_t count) {
  if (fileOpen_ && openFile_.Write(bytes, count) != count) return false;
  if (keepInMemory) data.insert(data.end(), bytes, bytes + count);
  dataSize += count;
  if (progressCounter != nullptr) *progressCounter = *progressCounter + count;
  return true;
}

void CxDownloaderWithInternetExplorer::Post(uint32_t message, const uint8_t* bytes, uint32_t count) {
  if (notifyWindow == nullptr) return;
  // Each notification gets its own copy of the bytes, and ownership passes to the window; without
  // a window nothing is posted.
  auto record = std::make_unique<DownloadNotification>();
  if (bytes != nullptr) record->data.assign(bytes, bytes + count);
  record->count = count;
  record->userValue = userValue;
  notifyWindow->PostDownloadMessage(message, this, std::move(record));
}

std::string CxDownloaderWithInternetExplorer::GetResponseText() const {
  // With bodyOffset 120 and dataSize 500, the text is the 380 body bytes after the headers.
  if (bodyOffset >= dataSize || dataSize > data.size()) return std::string();
  return std::string(reinterpret_cast<const char*>(data.data()) + bodyOffset,
                     static_cast<size_t>(dataSize - bodyOffset));
}

bool CxDownloaderWithInternetExplorer::Download(const std::string& address, const std::string& verb,
                                                const CxHttpHeaders* headers) {
  data.clear();
  dataSize = 0;
  bodyOffset = 0;
  AppendLogLine("===============================================================================\r\n" +
                FormatLogTime(std::time(nullptr)) + " : New query:\r\n" + verb + " " + address);
  // attempt is a member, so callbacks and callers can see which attempt is running.
  attempt = 0;
  bool ok = false;
  do {
    ++attempt;
    ok = RunAttempt(address, verb, headers);
  } while (!ok && attempt < maxAttempts);
  return ok;
}

bool CxDownloaderWithInternetExplorer::RunAttempt(const std::string& address, const std::string& verb,
                                                  const CxHttpHeaders* headers) {
  data.clear();
  dataSize = 0;
  bodyOffset = 0;
  bytesReceived = 0;
  std::string error;
  bool ok = false;
  std::chrono::steady_clock::time_point start;
  {
    // Held while the library is in use; released before the finish, whose error report
    // runs a request of its own.
    CxSWMRGReadLock bindingLock(BindingGuard());
    // A false here comes from a missing library or a bad address, both before any file is opened,
    // so skipping the finish leaves nothing open.
    if (!Transfer(address, verb, headers, start, error, ok)) return false;
  }
  // start is set by Transfer just before the request, so the time covers sending and receiving.
  elapsedMs = static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  if (!ok && !error.empty()) AppendLogLine(error);
  OnFinished(ok, elapsedMs);
  if (finishedMessage != 0) Post(finishedMessage, nullptr, 0);
  if (fileOpen_) {
    openFile_.Close();
    fileOpen_ = false;
    if (!ok) {
      std::error_code ignored;
      // A failed attempt leaves no partial download file behind; a removal error is ignored.
      std::filesystem::remove(destinationFile, ignored);
    }
  }
  return ok;
}

// Returns false only when there is no library or the address is bad. Otherwise it returns true,
// with ok giving the outcome and error the message. The lambda lets each failure return early
// while the cleanup after it still runs.
bool CxDownloaderWithInternetExplorer::Transfer(const std::string& address, const std::string& verb,
                                                const CxHttpHeaders* headers,
                                                std::chrono::steady_clock::time_point& start, std::string& error,
                                                bool& ok) {
  const InternetLibrary* api = BoundInternetLibrary();
  if (api == nullptr) return false;

  DownloadAddress url;
  if (!SplitDownloadAddress(address, url)) {
    AppendLogLine("Bad URL");
    return false;
  }
  const std::string extraHeaders = headers != nullptr ? headers->ToString() : std::string();

  // Wall-clock time of the request, recorded separately from the steady clock used for elapsed
  // time.
  requestTime = static_cast<int64_t>(std::time(nullptr));
  start = std::chrono::steady_clock::now();
  AttemptRun run(*this, *api);
  curl::Slist* headerList = nullptr;

  [&] {
    if (Stopped()) {
      error = ">> Stopped <<";
      return;
    }
    if (!destinationFile.empty()) {
      // Created or emptied, and held without sharing while the request runs.
      if (!openFile_.Open(destinationFile, OpenWrite | OpenAlways)) {
        error = "Can't write to file " + destinationFile;
        return;
      }
      fileOpen_ = true;
    }
    run.handle = api->easy_init();
    if (run.handle == nullptr) {
      error = Format("Failed in call to InternetOpen, Error:%lu\n", static_cast<unsigned long>(errno));
      return;
    }
    if (Stopped()) {
      error = ">> Stopped <<";
      return;
    }

    // The request: verb, address, HTTP/1.1, any type accepted, no cached answer.
    for (const char* line : {"Accept: */*", "Cache-Control: no-cache", "Pragma: no-cache"})
      headerList = api->slist_append(headerList, line);
    // Extra headers are split on CR LF and lines without a colon are dropped: "A: 1\r\nbad\r\nB:
    // 2" gives two headers.
    for (size_t begin = 0; begin < extraHeaders.size();) {
      size_t end = extraHeaders.find("\r\n", begin);
      if (end == std::string::npos) end = extraHeaders.size();
      const std::string line = extraHeaders.substr(begin, end - begin);
      if (line.find(':') != std::string::npos) headerList = api->slist_append(headerList, line.c_str());
      begin = end + 2;
    }
    run.followRedirects = (extraRequestFlags & kFlagNoAutoRedirect) == 0;
    run.crcWanted = expectedCrc != 0;
    // A negative setting counts as no retries.
    run.retriesLeft = retriesOn500 > 0 ? retriesOn500 : 0;
    const std::string target = JoinDownloadAddress(url);
    const bool secure = url.secure;
    const std::string agent = UserAgent();
    auto set = [&](int option, auto value) { return api->easy_setopt(run.handle, option, value); };
    curl::Code rc = curl::kOk;
    // rc keeps the first failing code: if one option fails with 48 and a later one with 2, 48 is
    // reported.
    auto check = [&](curl::Code c) {
      if (rc == curl::kOk) rc = c;
    };
    check(set(curl::kOptUrl, target.c_str()));
    check(set(curl::kOptUserAgent, agent.c_str()));
    check(set(curl::kOptHttpVersion, static_cast<long>(curl::kHttpVersion1_1)));
    check(set(curl::kOptHttpHeader, headerList));
    check(set(curl::kOptNoSignal, 1L));
    check(set(curl::kOptFollowLocation, run.followRedirects ? 1L : 0L));
    check(set(curl::kOptMaxRedirs, 10L));
    check(set(curl::kOptSslVerifyPeer, 1L));
    check(set(curl::kOptSslVerifyHost, 2L));
    if (!trustedCertificates.empty()) check(set(curl::kOptCaInfo, trustedCertificates.c_str()));
    // The read chunk is raised to at least 1024 bytes.
    check(set(curl::kOptBufferSize, static_cast<long>(readChunkSize < 1024 ? 1024 : readChunkSize)));
    check(set(curl::kOptHeaderFunction, &AttemptRun::OnHeader));
    check(set(curl::kOptHeaderData, static_cast<void*>(&run)));
    check(set(curl::kOptWriteFunction, &AttemptRun::OnBody));
    check(set(curl::kOptWriteData, static_cast<void*>(&run)));
    check(set(curl::kOptDebugFunction, &AttemptRun::OnDebug));
    check(set(curl::kOptDebugData, static_cast<void*>(&run)));
    check(set(curl::kOptVerbose, 1L));  // lets the request headers reach OnDebug
    check(set(curl::kOptXferInfoFunction, &AttemptRun::OnProgress));
    check(set(curl::kOptXferInfoData, static_cast<void*>(&run)));
    check(set(curl::kOptNoProgress, 0L));
    if (verb == "POST") {
      // A POST without data sends an empty body of length 0.
      check(set(curl::kOptPostFieldSize, static_cast<long>(postData != nullptr ? postDataLength : 0)));
      check(set(curl::kOptPostFields, reinterpret_cast<const char*>(postData != nullptr ? postData : reinterpret_cast<const uint8_t*>(""))));
    } else if (verb == "GET") {
      check(set(curl::kOptHttpGet, 1L));
    } else if (verb == "HEAD") {
      check(set(curl::kOptNoBody, 1L));
    } else {
      check(set(curl::kOptCustomRequest, verb.c_str()));
    }
    if (rc != curl::kOk) {
      error = Format("Failed in call to HttpOpenRequest, Error:%lu", static_cast<unsigned long>(rc));
      return;
    }
    // A request that never answers must not hold the program: a connect timeout and an
    // overall deadline, redirects and body included.
    check(set(curl::kOptConnectTimeoutMs, static_cast<long>(connectTimeoutMs)));
    check(set(curl::kOptTimeoutMs, static_cast<long>(deadlineMs)));
    if (rc != curl::kOk) {
      error = Format("Failed in call to HttpOpenRequest, Error:%lu", static_cast<unsigned long>(rc));
      return;
    }
    // Only the web's two protocols, and an https request is never redirected to plain
    // http (checked again on the final address below, for libraries without the option).
    set(curl::kOptProtocolsStr, "http,https");
    set(curl::kOptRedirProtocolsStr, secure ? "https" : "http,https");

    // Declared outside the loop so the credentials from AskLogin stay set on the handle for every
    // later send.
    std::string user, password;
    for (;;) {
      run.ResetForSend();
      const curl::Code sent = api->easy_perform(run.handle);
      // Callback flags are tested before the library's code because any callback abort also makes
      // easy_perform return an error; this order reports the real cause.
      if (run.stopped) {
        error = ">> Stopped <<";
        return;
      }
      if (run.fileWriteFailed) {
        error = "An exception occured while writing to the download file";
        return;
      }
      if (run.tooLarge) {
        error = Format("Answer larger than the limit of %lu bytes", static_cast<unsigned long>(maxBodyBytes));
        return;
      }
      if (sent == curl::kOperationTimedOut) {
        error = "Request timed out (connect " + std::to_string(connectTimeoutMs) + " ms, deadline " +
                std::to_string(deadlineMs) + " ms)";
        return;
      }
      // Neither a final answer nor a resend means the request failed before any usable answer.
      if (!run.headersDone && !run.resend) {
        error = Format("Failed in call to HttpSendRequest, Error:%lu", static_cast<unsigned long>(sent));
        return;
      }
      if (sent != curl::kOk) {
        error = Format("Failed in call to InternetReadFile, Error:%lu", static_cast<unsigned long>(sent));
        return;
      }
      // Without a resend the loop ends; a 500 retry loops straight back, and a 401 or 407 first
      // needs a login.
      if (!run.resend) break;
      if (run.authStatus != 0) {
        // Ask for a login and send again with it, or take the answer as it is.
        if (notifyWindow == nullptr || !notifyWindow->AskLogin(this, run.authStatus, user, password)) {
          // Keep the refusal for the caller and the log.
          statusCode = static_cast<uint32_t>(run.authStatus);
          // The refusal is kept as the answer; with error left empty, Transfer ends with ok false
          // and nothing logged.
          SetRequestHeaders(run.requestBlock);
          SetResponseHeaders(run.responseBlock);
          if (keepInMemory) {
            data.assign(run.responseBlock.begin(), run.responseBlock.end());
            dataSize = bodyOffset = data.size();
          }
          return;
        }
        // 407 comes from a proxy, so the proxy credentials are set; the loop then sends again with
        // them.
        const bool proxy = run.authStatus == 407;
        set(proxy ? curl::kOptProxyUserName : curl::kOptUserName, user.c_str());
        set(proxy ? curl::kOptProxyPassword : curl::kOptPassword, password.c_str());
      }
    }

    // The body is complete: every check must hold.
    if (Stopped()) return;
    // Only a final 2xx answer is the document asked for: an error page is not, nor is a
    // redirect that was not followed (one without a Location), unless the caller asked
    // for redirects themselves.
    const bool redirectWanted = !run.followRedirects && statusCode >= 300 && statusCode < 400;
    // A 404 fails here; a 302 passes only when following redirects was turned off.
    if ((statusCode < 200 || statusCode >= 300) && !redirectWanted) {
      error = Format("Final answer with status %lu", static_cast<unsigned long>(statusCode));
      return;
    }
    if (secure) {
      const char* finalUrl = nullptr;
      if (api->easy_getinfo(run.handle, curl::kInfoEffectiveUrl, &finalUrl) != curl::kOk || finalUrl == nullptr ||
          !EqualsIgnoringCase(std::string_view(finalUrl).substr(0, 8), "https://")) {
        error = "Secure request answered over an insecure connection";
        return;
      }
    }
    // Checks from here on return with error empty: ok stays false and nothing is logged, so
    // Download may try again.
    if (expectedSize != 0 && expectedSize != bytesReceived) return;
    CxHttpHeaders answer;
    // responseHeaders was filled by SetResponseHeaders in HeadersComplete, from the final answer.
    answer.Parse(responseHeaders);
    uint64_t announced = 0;
    // A configured length header takes the place of Content-Length; when neither header is
    // present, the length is not checked.
    if (!lengthHeaderName.empty() && answer.GetNumber(lengthHeaderName, announced, 10)) {
      if (announced != bytesReceived) return;
    } else if (answer.GetNumber("Content-Length", announced, 10) && announced != bytesReceived) {
      return;
    }
    uint64_t announcedCrc = 0;
    std::string crcText;
    if (!crcHeaderName.empty() && answer.GetValue(crcHeaderName, crcText)) {
      // The announced value is read in base 16 and must equal expectedCrc.
      if (!answer.GetNumber(crcHeaderName, announcedCrc, 16) || announcedCrc != expectedCrc) return;
    }
    // Compares the CRC of the kept body bytes only, fed by OnBody.
    if (expectedCrc != 0 && run.crc.Value() != expectedCrc) return;
    // The caller's own check runs last, once all other checks have passed.
    if (completionCheck != nullptr && !completionCheck(this, completionCheckData)) return;
    ok = true;
  }();

  // Runs on every path out of the lambda, so the list and handle are freed once per call.
  if (headerList != nullptr) api->slist_free_all(headerList);
  if (run.handle != nullptr) api->easy_cleanup(run.handle);
  return true;
}

}  // namespace orbitane
