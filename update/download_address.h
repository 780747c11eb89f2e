// Splitting of a download address into host, port, path and security.
#pragma once

#include <cstdint>
#include <string>

namespace orbitane {

struct DownloadAddress {
  std::string host;
  uint16_t port = 80;
  std::string path = "/";
  bool secure = false;
};

// The address must hold "://"; the text after it up to the first "/" is the host part,
// which may end with ":port"; the path is the rest ("/" when empty). Without a port the
// port is 443 for an https address (its fifth character "s" or "S"), else 80.
// False for an address without "://", an empty host or a port that is not a number 1-65535.
bool SplitDownloadAddress(const std::string& address, DownloadAddress& out);

// The address to give the HTTP library: scheme by security, host, port and path.
std::string JoinDownloadAddress(const DownloadAddress& a);

}  // namespace orbitane
