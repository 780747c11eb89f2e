// The downloader's request log and error report.
#include <sys/stat.h>

#include <cstdio>
#include <string_view>

#include "common/swmrg.h"
#include "update/downloader.h"
#include "update/internet_library.h"

namespace orbitane {
namespace {

// Login headers are secrets: the log and the error report show that they were sent, not
// what they hold.
std::string MaskLogins(const std::string& headers) {
  // Each line is copied out with its own line end, CR LF or LF, kept, so the masked text keeps the
  // original line layout. For example, "authorization: Basic abc\r\n" becomes "authorization:
  // ***\r\n". The header name keeps its original letter case; only the value is hidden.
  std::string out;
  size_t begin = 0;
  while (begin < headers.size()) {
    size_t end = headers.find('\n', begin);
    end = end == std::string::npos ? headers.size() : end + 1;
    std::string line = headers.substr(begin, end - begin);
    for (std::string_view name : {"authorization:", "proxy-authorization:"}) {
      if (line.size() >= name.size()) {
        std::string head = line.substr(0, name.size());
        // Only a lowered copy of the line's start is compared, so "AUTHORIZATION:" matches too,
        // while the line itself keeps its case.
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == name) {
          const bool crlf = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0;
          // The line end is put back after " ***". A last line with no line end gets none, so the
          // masked text is as long, line for line, as the headers allow.
          line = line.substr(0, name.size()) + " ***" + (crlf ? "\r\n" : (line.back() == '\n' ? "\n" : ""));
        }
      }
    }
    out += line;
    begin = end;
  }
  return out;
}

}  // namespace

std::string FormatLogTime(std::time_t t) {
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return std::string();
  char text[64];
  // strftime returns 0 when the text does not fit the 64 bytes, so the result is then empty rather
  // than partial.
  const size_t n = std::strftime(text, sizeof text, "%Y %m, %d at %H:%M:%S", &local);
  return std::string(text, n);
}

bool CxDownloaderWithInternetExplorer::LogFileExists() const {
  struct stat info {};
  // Only an existing regular file counts: a missing path, an empty name or a directory turns off
  // every log write.
  return !logFile.empty() && ::stat(logFile.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void CxDownloaderWithInternetExplorer::AppendLogLine(const std::string& text) {
  if (!LogFileExists()) return;
  // The write lock on LogGuard keeps lines from different downloaders from interleaving in the
  // shared file.
  CxSWMRGWriteLock lock(LogGuard());
  // "r+b" opens an existing file without emptying it; the log is never created here.
  std::FILE* f = std::fopen(logFile.c_str(), "r+b");
  if (f == nullptr) return;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fwrite("\r\n", 1, 2, f);
  }
  std::fclose(f);
}

std::string CxDownloaderWithInternetExplorer::BuildLogEntry(bool success) const {
  std::string e = "-------------------------------------------------------------------------------\r\n";
  if (!title.empty()) e += "-- " + title + "\r\n";
  std::string attemptText;
  // The attempt number shows only when more than one attempt is allowed, as in "Sending no 2/3".
  if (maxAttempts > 1) {
    char text[64];
    std::snprintf(text, sizeof text, "\r\n-- Sending no %lu/%lu", static_cast<unsigned long>(attempt),
                  static_cast<unsigned long>(maxAttempts));
    attemptText = text;
  }
  e += "-- Download starting from " + ComputerName() + " on " + FormatLogTime(static_cast<std::time_t>(requestTime)) +
       attemptText + "\r\n[Request]\r\n" + MaskLogins(requestHeaders);
  if (postData != nullptr && postDataLength > 0) e.append(reinterpret_cast<const char*>(postData), postDataLength);
  e += "\r\n\r\n[Response]\r\n";
  // dataSize may be smaller than the buffer, so only bytes really stored are logged. The header
  // block is capped to them as well.
  const size_t stored = std::min<size_t>(dataSize, data.size());
  const size_t headerPart = std::min<size_t>(bodyOffset, stored);
  const size_t bodyLength = stored - headerPart;
  const auto* bytes = reinterpret_cast<const char*>(data.data());
  // Zero means no limit. With bodyOffset 200, 5200 bytes stored and a limit of 1000, the body is
  // 5000 bytes: the entry keeps 1200 bytes and notes "truncated to 1000 of 5000".
  if (maxLoggedBody == 0 || bodyLength <= maxLoggedBody) {
    e.append(bytes, stored);
  } else {
    e.append(bytes, headerPart + maxLoggedBody);
    char text[96];
    std::snprintf(text, sizeof text, "\r\n[answer body truncated to %lu of %lu bytes]",
                  static_cast<unsigned long>(maxLoggedBody), static_cast<unsigned long>(bodyLength));
    e += text;
  }
  char text[96];
  std::snprintf(text, sizeof text, "\r\n\r\nDownload %s in %lums\r\n\r\n", success ? "successfull" : "failed",
                static_cast<unsigned long>(elapsedMs));
  e += text;
  return e;
}

void CxDownloaderWithInternetExplorer::OnFinished(bool success, uint32_t /*elapsed*/) {
  const bool logExists = LogFileExists();
  const bool report = !success && !errorReportUrl.empty();
  // An entry is built only when it will be written (answer kept in memory and log present) or
  // reported (failure with a report address). Otherwise nothing is formatted.
  if (!((keepInMemory && logExists) || report)) return;
  const std::string entry = BuildLogEntry(success);
  if (logExists) {
    CxSWMRGWriteLock lock(LogGuard());
    if (std::FILE* f = std::fopen(logFile.c_str(), "r+b")) {
      if (std::fseek(f, 0, SEEK_END) == 0) std::fwrite(entry.data(), 1, entry.size(), f);
      std::fclose(f);
    }
  }
  if (report) SendErrorReport(entry);
}

void CxDownloaderWithInternetExplorer::SendErrorReport(const std::string& entry) {
  // The report goes through a fresh downloader whose errorReportUrl is empty, so a failing report
  // never starts another report.
  CxDownloaderWithInternetExplorer reporter;
  // postData points into entry, which outlives the Download call below.
  reporter.postData = reinterpret_cast<const uint8_t*>(entry.data());
  reporter.postDataLength = static_cast<uint32_t>(entry.size());
  reporter.stopFlag = stopFlag;
  reporter.notifyWindow = notifyWindow;
  reporter.trustedCertificates = trustedCertificates;
  if (LogFileExists()) {
    // The report request is logged in full only when a log exists; keepInMemory is what makes its
    // OnFinished write an entry.
    reporter.keepInMemory = true;
    reporter.logFile = logFile;
    reporter.maxLoggedBody = 0;
    reporter.title = "Error report (" + title + ")";
  }
  reporter.Download(errorReportUrl, "POST", nullptr);
}

}  // namespace orbitane
