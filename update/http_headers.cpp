/*
 * Keeps an ordered list of name and value pairs plus a separate first line. Parse splits a raw CR
 * LF block into lines and hands each header to Add, which gives standard names one fixed spelling.
 * Lookups compare names ASCII-case-insensitively, so values are found whatever case the server
 * used. ToString rebuilds text from the list in its stored order.
 */
#include "update/http_headers.h"

#include <cerrno>
#include <cstdlib>

namespace orbitane {
namespace {

constexpr const char* kKnownNames[] = {
    "Accept", "Accept-Charset", "Accept-Encoding", "Accept-Language", "Charge-To", "Cookie", "Authorization",
    "Expect", "From", "Host", "If-Match", "If-Modified-Since", "If-None-Match", "If-Range",
    "If-Unmodified-Since", "Max-Forwards", "Proxy-Authorization", "Range", "Referer", "TE", "Accept-Ranges",
    "Age", "ETag", "Location", "Proxy-Authenticate", "Vary", "Retry-After", "Server", "Set-Cookie",
    "WWW-Authenticate", "Cache-Control", "Connection", "Date", "Pragma", "Trailer", "Transfer-Encoding",
    "Upgrade", "User-Agent", "Via", "Warning", "Allow", "Content-Encoding", "Content-Language",
    "Content-Length", "Content-Location", "Content-MD5", "Content-Range", "Content-Type", "Expires",
    "Last-Modified", "Public", "Content-Transfer-Encoding", "Message-Id", "URI", "Version", "Derived-From",
    "Cost", "WWW-Link", "Title", "Content-Disposition", "Proxy-Connection"};

std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

void CxHttpHeaders::Clear() {
  headers_.clear();
  firstLine_.clear();
}

void CxHttpHeaders::Add(std::string_view name, std::string_view value) {
  // A linear scan over the known names: "content-length" becomes "Content-Length", while other
  // names keep the caller's spelling. Repeated names are appended, not merged.
  for (const char* known : kKnownNames) {
    if (EqualsIgnoringCase(name, known)) {
      name = known;
      break;
    }
  }
  headers_.push_back({std::string(name), std::string(value)});
}

void CxHttpHeaders::Parse(std::string_view raw) {
  Clear();
  if (raw.empty()) return;
  bool first = true;
  size_t start = 0;
  for (;;) {
    const size_t end = raw.find("\r\n", start);
    // The piece after the last CR LF is still taken as a line. A block ending in CR LF thus yields
    // a final empty line, which is dropped below because its name is empty.
    const std::string_view line = raw.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (first) {
      firstLine_ = std::string(line);
      first = false;
    } else {
      // A line with no colon becomes a header whose name is the whole trimmed line and whose value
      // is empty.
      const size_t colon = line.find(':');
      const std::string_view name = TrimBlanks(line.substr(0, colon));
      const std::string_view value =
          colon == std::string_view::npos ? std::string_view() : TrimBlanks(line.substr(colon + 1));
      if (!name.empty()) Add(name, value);
    }
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
}

bool CxHttpHeaders::GetValue(std::string_view name, std::string& out) const {
  for (const auto& h : headers_) {
    if (EqualsIgnoringCase(h.name, name)) {
      out = h.value;
      return true;
    }
  }
  out.clear();
  return false;
}

bool CxHttpHeaders::GetNumber(std::string_view name, uint64_t& out, int base) const {
  std::string value;
  // Signs are refused up front because strtoull would accept "-1" and wrap it to the largest
  // value.
  if (!GetValue(name, value) || value.empty() || value[0] == '-' || value[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(value.c_str(), &end, base);
  // Overflow (ERANGE), no digits, or trailing text such as "12 kB" all fail. out keeps its
  // previous value then.
  if (errno != 0 || end == value.c_str() || *end != 0) return false;
  out = n;
  return true;
}

std::string CxHttpHeaders::ToString() const {
  std::string text;
  if (!firstLine_.empty()) text = firstLine_ + "\r\n";
  for (size_t i = 0; i < headers_.size(); ++i) {
    text += headers_[i].name + ": " + headers_[i].value;
    // The separator goes only between headers, so the last header ends without CR LF.
    if (i + 1 < headers_.size()) text += "\r\n";
  }
  return text;
}

}  // namespace orbitane
