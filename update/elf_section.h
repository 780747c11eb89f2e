// Reads one named section of an ELF file (a program or shared library).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbitane {

// The bytes of the section, or false when the file cannot be read, is not a 64-bit or
// 32-bit little-endian ELF file, or has no such section.
bool ReadElfSection(const std::string& path, const std::string& sectionName, std::vector<uint8_t>& bytes);

}  // namespace orbitane
