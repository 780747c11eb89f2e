// The version resource of a module (a program or shared library) and its file version text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace orbitane {

class VersionBlock;

// The ELF section that carries the version resource (see cmake/VersionResource.cmake).
inline constexpr const char* kVersionSectionName = ".orbitane.version";

class CVersionInfo {
 public:
  // The module's file path; empty for the running program.
  explicit CVersionInfo(const std::string& modulePath = std::string());
  virtual ~CVersionInfo();
  CVersionInfo(const CVersionInfo&) = delete;
  CVersionInfo& operator=(const CVersionInfo&) = delete;

  // The "FileVersion" string, else the fixed file version as "a, b, c, d", else "Not Found.".
  std::string GetFileVersion() const;

  const std::string& ModulePath() const { return modulePath_; }
  const std::string& ResolvedPath() const { return resolvedPath_; }
  // Language then code page, 8 uppercase hexadecimal digits; empty without a resource.
  const std::string& Translation() const { return translation_; }
  bool NoVersionInfo() const { return noVersionInfo_; }

 private:
  std::string modulePath_;
  std::string resolvedPath_;
  std::string translation_;
  std::unique_ptr<VersionBlock> block_;
  bool noVersionInfo_ = false;
};

// The user's language as a Windows language number, from the locale settings (LC_ALL,
// LC_MESSAGES, LANG); 0x0409 when unknown.
uint16_t UserDefaultLanguage();

}  // namespace orbitane
