/*
 * Reads a module's version resource from an ELF section and gives its file version text. The
 * constructor loads the section into a VersionBlock and picks the translation for string lookups:
 * the resource's own Translation value, else the user's language from the locale. GetFileVersion
 * tries the FileVersion string under that translation, then the fixed version numbers.
 */
#include "update/version_info.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "update/elf_section.h"
#include "update/version_block.h"

namespace orbitane {
namespace {

std::string RunningProgramPath() {
  std::error_code ec;
  // On any error the path is empty, and the constructor then marks the module as having no version
  // info.
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

}  // namespace

uint16_t UserDefaultLanguage() {
  std::string_view locale;
  // The first non-empty variable wins: with LC_ALL unset and LANG "fr_BE.UTF-8", "fr_BE" matches
  // before "fr".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != 0) {
      locale = v;
      break;
    }
  }
  struct Entry {
    const char* prefix;
    uint16_t id;
  };
  // Longest prefixes first: a country picks its own variant of the language.
  static constexpr Entry kLanguages[] = {
      {"fr_CA", 0x0C0C}, {"fr_BE", 0x080C}, {"fr_CH", 0x100C}, {"fr", 0x040C}, {"en_GB", 0x0809},
      {"en", 0x0409},    {"de", 0x0407},    {"es", 0x0C0A},    {"it", 0x0410}, {"pt_BR", 0x0416},
      {"pt", 0x0816},    {"nl", 0x0413}};
  // rfind at position 0 is a prefix test; an empty locale matches no entry.
  for (const auto& e : kLanguages)
    if (locale.rfind(e.prefix, 0) == 0) return e.id;
  return 0x0409;
}

CVersionInfo::CVersionInfo(const std::string& modulePath)
    : modulePath_(modulePath.empty() ? RunningProgramPath() : modulePath) {
  std::vector<uint8_t> bytes;
  // Fewer than 6 bytes cannot hold the root node's header.
  if (modulePath_.empty() || !ReadElfSection(modulePath_, kVersionSectionName, bytes) || bytes.size() < 6) {
    noVersionInfo_ = true;
  } else {
    block_ = std::make_unique<VersionBlock>(std::move(bytes));
    std::vector<uint8_t> value;
    bool isText = false;
    char text[16];
    if (block_->QueryValue("\\VarFileInfo\\Translation", value, isText) && value.size() == 4) {
      // Each little-endian word is printed high byte first: bytes 01 02 03 04 give "02010403".
      std::snprintf(text, sizeof text, "%02X%02X%02X%02X", value[1], value[0], value[3], value[2]);
    } else {
      std::snprintf(text, sizeof text, "%04X04B0", UserDefaultLanguage());
    }
    translation_ = text;
  }
  // Set even without a version resource; stays empty when the path is not a regular file.
  std::error_code ec;
  if (!modulePath_.empty() && std::filesystem::is_regular_file(modulePath_, ec))
    resolvedPath_ = std::filesystem::canonical(modulePath_, ec).string();
}

CVersionInfo::~CVersionInfo() = default;

std::string CVersionInfo::GetFileVersion() const {
  if (translation_.empty() || block_ == nullptr) return "Not Found.";
  std::string version;
  if (block_->QueryText("\\StringFileInfo\\" + translation_ + "\\FileVersion", version)) return version;
  FixedFileVersion fixed;
  if (!noVersionInfo_ && block_->QueryFixed(fixed)) {
    char text[64];
    // fileVersionMS 0x00010002 and fileVersionLS 0x00030004 give "1, 2, 3, 4".
    std::snprintf(text, sizeof text, "%ld, %ld, %ld, %ld", static_cast<long>(fixed.fileVersionMS >> 16),
                  static_cast<long>(fixed.fileVersionMS & 0xFFFF), static_cast<long>(fixed.fileVersionLS >> 16),
                  static_cast<long>(fixed.fileVersionLS & 0xFFFF));
    return text;
  }
  return "Not Found.";
}

}  // namespace orbitane
