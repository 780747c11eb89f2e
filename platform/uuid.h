// Random identifiers in the usual text form (installation identifier).
#pragma once

#include <string>

namespace orbitane {

// A new random (version 4) UUID, upper-case hexadecimal in groups of 8-4-4-4-12
// separated by hyphens, without braces: 36 characters. Empty when the system
// gives no random bytes.
std::string NewUuid();

}  // namespace orbitane
