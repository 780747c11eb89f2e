/*
 * Splits an address at "://" and at the first "/" after it, then removes any port from the host
 * part and rejects hosts containing characters that could change the server. JoinDownloadAddress
 * rebuilds the text and always writes the port.
 */
#include "update/download_address.h"

namespace orbitane {

bool SplitDownloadAddress(const std::string& address, DownloadAddress& out) {
  const size_t scheme = address.find("://");
  if (scheme == std::string::npos) return false;
  const size_t hostStart = scheme + 3;
  const size_t slash = address.find('/', hostStart);
  std::string hostPart = address.substr(hostStart, slash == std::string::npos ? std::string::npos : slash - hostStart);
  DownloadAddress a;
  a.path = slash == std::string::npos ? "/" : address.substr(slash);
  a.secure = address.size() > 4 && (address[4] == 's' || address[4] == 'S');
  a.port = a.secure ? 443 : 80;
  // A colon after any bracketed IPv6 literal introduces the port.
  const size_t bracket = hostPart.rfind(']');
  const size_t colon = hostPart.rfind(':');
  // For "[::1]:8080" the colon (position 5) follows the bracket (position 4), so the port is 8080.
  // For "[::1]" the last colon comes before the bracket, so the default port stays.
  if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
    const std::string port = hostPart.substr(colon + 1);
    // Allowing at most five digits keeps stoul from throwing; 0 and 65536-99999 fail the next
    // check.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long n = std::stoul(port);
    if (n == 0 || n > 65535) return false;
    a.port = static_cast<uint16_t>(n);
    hostPart.resize(colon);
  }
  // Nothing that could change which server the library talks to.
  if (hostPart.empty() || hostPart.find_first_of("@ \t\r\n?#") != std::string::npos) return false;
  a.host = std::move(hostPart);
  out = std::move(a);
  return true;
}

std::string JoinDownloadAddress(const DownloadAddress& a) {
  return std::string(a.secure ? "https://" : "http://") + a.host + ":" + std::to_string(a.port) + a.path;
}

}  // namespace orbitane
