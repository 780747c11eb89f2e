/*
 * Makes a random version 4 UUID from 16 bytes of getrandom and formats it as 36 upper-case
 * hexadecimal characters with hyphens.
 */
#include "platform/uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace orbitane {

namespace {

bool FillRandom(uint8_t* bytes, size_t count) {
  size_t got = 0;
  while (got < count) {
    // getrandom may return fewer bytes than asked or be interrupted, so the loop continues from
    // the first byte still missing.
    ssize_t n = getrandom(bytes + got, count - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string NewUuid() {
  uint8_t b[16];
  if (!FillRandom(b, sizeof b)) return {};
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  char text[37];
  std::snprintf(text, sizeof text,
                "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11],
                b[12], b[13], b[14], b[15]);
  // snprintf wrote 36 characters plus the terminator into the 37 bytes.
  return std::string(text, 36);
}

}  // namespace orbitane
