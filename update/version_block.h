// Queries into a version resource in the VS_VERSIONINFO layout, as the system's version API
// answers them: "\\" for the fixed file information, "\\VarFileInfo\\Translation",
// "\\StringFileInfo\\<translation>\\<name>".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbitane {

struct FixedFileVersion {
  uint32_t fileVersionMS = 0;
  uint32_t fileVersionLS = 0;
};

class VersionBlock {
 public:
  explicit VersionBlock(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // The raw value bytes at the path (for text values, the UTF-16 code units up to the
  // terminator); false when the path does not exist or the block is malformed.
  bool QueryValue(const std::string& path, std::vector<uint8_t>& value, bool& isText) const;
  bool QueryText(const std::string& path, std::string& text) const;
  bool QueryFixed(FixedFileVersion& fixed) const;

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace orbitane
