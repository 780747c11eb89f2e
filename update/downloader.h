// One HTTP or HTTPS request at a time over the system's HTTP library: the answer goes to
// memory, a file or both; optional length and CRC checks, attempts, a 500 retry budget, a
// stop flag, a progress counter, a request log in a file the user creates, an error report
// by POST, and notifications to a receiver.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "common/file_io.h"

namespace orbitane {

class CxDownloaderWithInternetExplorer;
class CxHttpHeaders;

// What a notification carries; the receiver owns it. The bytes are a copy, so they stay
// valid however late the receiver handles it.
struct DownloadNotification {
  std::vector<uint8_t> data;
  uint32_t count = 0;
  uint32_t userValue = 0;
};

// Receiver of the notifications and owner of the login prompt (the desktop program's window).
class DownloadNotifyTarget {
 public:
  virtual ~DownloadNotifyTarget() = default;
  virtual void PostDownloadMessage(uint32_t message, CxDownloaderWithInternetExplorer* sender,
                                   std::unique_ptr<DownloadNotification> record) = 0;
  // Asked when the server answers 401 (or a proxy 407): true with a login to send the
  // request again with it, false to give up. The login is never logged.
  virtual bool AskLogin(CxDownloaderWithInternetExplorer* /*sender*/, long /*status*/, std::string& /*user*/,
                        std::string& /*password*/) {
    return false;
  }
};

class CxDownloaderWithInternetExplorer {
 public:
  // Request flags that change what the library does (the others are accepted and ignored).
  static constexpr uint32_t kFlagNoAutoRedirect = 0x00200000;

  using CompletionCheck = bool (*)(CxDownloaderWithInternetExplorer* downloader, uint32_t value);

  CxDownloaderWithInternetExplorer() = default;
  CxDownloaderWithInternetExplorer(const CxDownloaderWithInternetExplorer&) = delete;
  CxDownloaderWithInternetExplorer& operator=(const CxDownloaderWithInternetExplorer&) = delete;
  virtual ~CxDownloaderWithInternetExplorer() = default;

  virtual void SetRequestHeaders(const std::string& text) { requestHeaders = text; }
  virtual void SetResponseHeaders(const std::string& text) { responseHeaders = text; }
  // Default: to the destination file, to memory when keepInMemory, and to the counters.
  // False when the destination file could not be written.
  virtual bool OnData(const uint8_t* bytes, uint32_t count);
  // Default: the log entry and the error report.
  virtual void OnFinished(bool success, uint32_t elapsed);

  // Runs the attempts; true when one succeeded. headers may be null.
  bool Download(const std::string& address, const std::string& verb, const CxHttpHeaders* headers);
  // The body of the in-memory answer as 8-bit text.
  std::string GetResponseText() const;
  // Appends a line (text and CR LF) to the log file when it exists; errors are ignored.
  void AppendLogLine(const std::string& text);

  // --- settings and results (the caller owns what the pointers point to) ---
  std::string requestHeaders;
  std::string responseHeaders;
  uint32_t extraRequestFlags = 0;
  const volatile char* stopFlag = nullptr;
  volatile uint32_t* progressCounter = nullptr;
  uint64_t bytesReceived = 0;
  uint32_t* contentLengthOut = nullptr;
  std::string destinationFile;
  const uint8_t* postData = nullptr;
  uint32_t postDataLength = 0;
  DownloadNotifyTarget* notifyWindow = nullptr;
  uint32_t requestHeadersMessage = 0;
  uint32_t responseHeadersMessage = 0;
  uint32_t dataMessage = 0;
  uint32_t finishedMessage = 0;
  uint32_t userValue = 0;
  uint32_t statusCode = 0;
  int32_t retriesOn500 = 2;
  std::vector<uint8_t> data;  // raw response header block, then the body
  uint64_t dataSize = 0;
  uint64_t bodyOffset = 0;
  bool keepInMemory = false;
  std::string logFile;
  std::string title;
  uint32_t maxLoggedBody = 0;
  int64_t requestTime = 0;
  CompletionCheck completionCheck = nullptr;
  uint32_t completionCheckData = 0;
  uint32_t maxAttempts = 0;
  uint32_t attempt = 0;
  std::string errorReportUrl;
  std::string lengthHeaderName;
  uint32_t expectedSize = 0;
  std::string crcHeaderName;
  uint32_t expectedCrc = 0;
  uint32_t elapsedMs = 0;
  uint16_t readChunkSize = 65535;
  // Limits of every request: the connection must be made within connectTimeoutMs, the
  // whole request (redirects and body included) must end within deadlineMs, and an
  // answer body larger than maxBodyBytes is refused; each failure fails the attempt.
  uint32_t connectTimeoutMs = kDefaultConnectTimeoutMs;
  uint32_t deadlineMs = kDefaultDeadlineMs;
  uint64_t maxBodyBytes = kDefaultMaxBodyBytes;
  static constexpr uint32_t kDefaultConnectTimeoutMs = 15000;
  static constexpr uint32_t kDefaultDeadlineMs = 600000;
  static constexpr uint64_t kDefaultMaxBodyBytes = uint64_t{1} << 30;
  // A PEM file of certificate authorities to trust instead of the system's list (empty:
  // the system's); the server certificate and its name are checked either way.
  std::string trustedCertificates;

 private:
  friend struct AttemptRun;

  bool RunAttempt(const std::string& address, const std::string& verb, const CxHttpHeaders* headers);
  // The request itself, under the binding guard; false when the attempt ends before it
  // starts (no library, bad address), else true with the result in ok.
  bool Transfer(const std::string& address, const std::string& verb, const CxHttpHeaders* headers,
                std::chrono::steady_clock::time_point& start, std::string& error, bool& ok);
  bool Stopped() const { return stopFlag != nullptr && *stopFlag != 0; }
  bool LogFileExists() const;
  std::string BuildLogEntry(bool success) const;
  void SendErrorReport(const std::string& entry);
  void Post(uint32_t message, const uint8_t* bytes, uint32_t count);

  CxtFileIO openFile_;
  bool fileOpen_ = false;
};

// Local time as the log writes it ("%Y %m, %d at %H:%M:%S"); empty when it cannot be formatted.
std::string FormatLogTime(std::time_t t);

}  // namespace orbitane
